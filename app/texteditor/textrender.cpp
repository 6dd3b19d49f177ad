#include "texteditor/textrender.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace TextRender {

namespace {

// Breaks one line into pieces no wider than maxWidth; returns the number of breaks added.
int breakLine(const QString &line, const QFontMetrics &metrics, int maxWidth, QString *broken)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    int end = finder.toNextBoundary();
    if (end <= 0) {
        *broken = line;
        return 0;
    }
    QString piece = line.left(end);
    int breaks = 0;
    broken->clear();
    for (int start = end; (end = finder.toNextBoundary()) > 0; start = end) {
        const QString character = line.mid(start, end - start);
        if (metrics.horizontalAdvance(piece + character) > maxWidth) {
            *broken += piece;
            *broken += QLatin1Char('\n');
            piece = character;
            ++breaks;
        } else {
            piece += character;
        }
    }
    *broken += piece;
    return breaks;
}

} // namespace

LineLayout breakLines(const QString &text, const QFontMetrics &metrics, int maxWidth)
{
    LineLayout layout;
    QStringList lines = text.split(QLatin1Char('\n'));
    // Each line is replaced by its own broken form, so that a long line occurring inside
    // another line cannot put breaks into it that its own measuring did not count.
    for (QString &line : lines) {
        ++layout.lineCount;
        const int width = metrics.horizontalAdvance(line);
        if (width > maxWidth) {
            QString broken;
            layout.lineCount += breakLine(line, metrics, maxWidth, &broken);
            line = broken;
            layout.width = maxWidth;
        } else if (width > layout.width) {
            layout.width = width;
        }
    }
    layout.text = lines.join(QLatin1Char('\n'));
    return layout;
}

int imageHeight(const QFontMetrics &metrics, int lineCount, int maxHeight)
{
    return qMin(maxHeight, (metrics.height() + metrics.leading()) * lineCount);
}

QColor inverseColour(const QColor &colour)
{
    return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue(), 255);
}

QImage twoColourImage(const QImage &painted, QRgb background, const QColor &text)
{
    const QImage source = painted.format() == QImage::Format_RGB32
        ? painted
        : painted.convertToFormat(QImage::Format_RGB32);
    QImage result(source.size(), QImage::Format_RGB32);
    if (result.isNull())
        return result;
    const QRgb back = background | 0xff000000u;
    const QRgb ink = qRgb(text.red(), text.green(), text.blue());
    const int width = source.width();
    for (int y = 0; y < source.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = (in[x] | 0xff000000u) == back ? back : ink;
    }
    return result;
}

Result renderTextImage(const QString &text, const QFont &font, const QColor &colour,
                       const QSize &maxSize)
{
    const QFontMetrics metrics(font);
    const LineLayout layout = breakLines(text, metrics, maxSize.width());
    const int height = imageHeight(metrics, layout.lineCount, maxSize.height());

    Result result;
    result.text = layout.text;
    QImage painted(layout.width, height, QImage::Format_RGB32);
    if (painted.isNull())
        return result; // nothing to draw: no line has any width
    const QColor background = inverseColour(colour);
    painted.fill(background);
    {
        QPainter painter(&painted);
        painter.setFont(font);
        painter.setPen(QPen(QBrush(colour), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawText(QRect(QPoint(0, 0), QPoint(layout.width - 1, height - 2)), 0, layout.text);
    }
    // The fill colour is the background even where the text happens to cover (0, 0).
    result.image = twoColourImage(painted, background.rgb(), colour);
    return result;
}

} // namespace TextRender
