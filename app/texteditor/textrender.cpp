#include "texteditor/textrender.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace TextRender {

namespace {

// The piece without the white space it ends with: a line broken at a space hangs that space.
QString withoutTrailingSpace(const QString &piece)
{
    int end = piece.size();
    while (end > 0 && piece.at(end - 1).isSpace())
        --end;
    return end == 0 ? piece : piece.left(end);
}

int visibleWidth(const QFontMetrics &metrics, const QString &piece)
{
    return metrics.horizontalAdvance(withoutTrailingSpace(piece));
}

// Breaks a word wider than maxWidth between whole characters (grapheme clusters). Full
// pieces go to broken, each followed by a break; the last, still open piece is returned.
QString breakWord(const QString &word, const QFontMetrics &metrics, int maxWidth, QString *broken,
                  int *breaks)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    QString piece;
    int start = 0;
    for (int end = finder.toNextBoundary(); end > 0; start = end, end = finder.toNextBoundary()) {
        const QString character = word.mid(start, end - start);
        if (!piece.isEmpty() && visibleWidth(metrics, piece + character) > maxWidth) {
            *broken += piece;
            *broken += QLatin1Char('\n');
            ++*breaks;
            piece = character;
        } else {
            piece += character;
        }
    }
    return piece;
}

// Breaks one line into pieces no wider than maxWidth at the line break opportunities of
// the Unicode rules (after spaces, between CJK characters); a word wider than maxWidth
// breaks between its characters. Returns the number of breaks added.
int breakLine(const QString &line, const QFontMetrics &metrics, int maxWidth, QString *broken)
{
    broken->clear();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, line);
    QString piece;
    int breaks = 0;
    int start = 0;
    for (int end = finder.toNextBoundary(); end > 0; start = end, end = finder.toNextBoundary()) {
        const QString segment = line.mid(start, end - start);
        if (visibleWidth(metrics, piece + segment) <= maxWidth) {
            piece += segment;
            continue;
        }
        if (!piece.isEmpty()) {
            *broken += withoutTrailingSpace(piece);
            *broken += QLatin1Char('\n');
            ++breaks;
            piece.clear();
        }
        piece = visibleWidth(metrics, segment) <= maxWidth
            ? segment
            : breakWord(segment, metrics, maxWidth, broken, &breaks);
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

Qt::Alignment horizontalFlags(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return Qt::AlignHCenter;
    if (alignment & Qt::AlignRight)
        return Qt::AlignRight;
    return Qt::Alignment(); // top left, as flags 0 always drew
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
                       const QSize &maxSize, Qt::Alignment alignment)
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
        painter.drawText(QRect(QPoint(0, 0), QPoint(layout.width - 1, height - 2)),
                         int(horizontalFlags(alignment)), layout.text);
    }
    // The fill colour is the background even where the text happens to cover (0, 0).
    result.image = twoColourImage(painted, background.rgb(), colour);
    return result;
}

} // namespace TextRender
