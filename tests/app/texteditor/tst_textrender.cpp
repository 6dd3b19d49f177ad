/*
 * Checks the text layout and rendering functions of TextRender directly, without a window. Line
 * breaking is tested twice: against general rules that hold for whatever font is present, and
 * against exact results in a monospaced font. Alignment is read back from the pixels of a rendered
 * image, and the reduction to two colours is checked on a small image painted by hand. The tests
 * share no state; most take their cases from the _data slot of the same name.
 */
#include "texteditor/textrender.h"

#include <QFont>
#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <QtTest>

namespace {

// Counts characters as a reader sees them, not UTF-16 units: "e" with two combining marks is three
// units but counts as 1. The loop ends when toNextBoundary() returns -1, so an empty text gives 0.
int graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// An empty text has no next boundary and yields -1; qMax turns that into a length of 0.
QString firstGrapheme(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    return text.left(qMax(0, finder.toNextBoundary()));
}

} // namespace

class TestTextRender : public QObject {
    Q_OBJECT

private slots:
    void breakLines_data();
    void breakLines();
    void lineBreakOpportunities_data();
    void lineBreakOpportunities();
    void alignedLines_data();
    void alignedLines();
    void twoColourKeepsOnlyTheFillAsBackground();
};

void TestTextRender::breakLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<bool>("broken");

    const QString longLine = QString("abcdefghij").repeated(6);
    QTest::newRow("short line") << "short" << 400 << false;
    // Four lines, two of them empty; the trailing line feed counts as starting a line.
    QTest::newRow("empty lines kept") << "a\n\nbb\n" << 400 << false;
    QTest::newRow("long line") << longLine << 150 << true;
    QTest::newRow("long line inside another line")
        << longLine + "\nxx" + longLine + "yy" << 150 << true;
    QTest::newRow("identical long lines") << longLine + "\n" + longLine << 150 << true;
    QTest::newRow("Chinese") << QString::fromUtf8("文本设置发送到硬件").repeated(4) << 120 << true;
    QTest::newRow("surrogate pairs")
        << QString::fromUtf8("\xF0\x9F\x98\x80").repeated(30) << 100 << true;
    // Each character here is two surrogate pairs, four UTF-16 units, and a break may not fall
    // between them.
    QTest::newRow("emoji with modifiers")
        << QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD").repeated(30) << 100 << true;
    QTest::newRow("combining marks")
        << QString::fromUtf8("e\xCC\x81\xCC\xA3").repeated(40) << 60 << true;
    // No "W" fits into 3 pixels, so each gets a line of its own and overflows; without that
    // exception breaking could make no progress.
    QTest::newRow("wider character than the limit") << "WWW" << 3 << true;
}

// Checks the layout against its definition: the lines of the text, each cut into greedy
// pieces that fit (a piece holds at least one character), counted and measured.
void TestTextRender::breakLines()
{
    QFETCH(QString, text);
    QFETCH(int, maxWidth);
    QFETCH(bool, broken);

    QFont font;
    font.setPointSize(20);
    const QFontMetrics metrics(font);
    const TextRender::LineLayout layout = TextRender::breakLines(text, metrics, maxWidth);

    const QStringList lines = text.split('\n');
    const QStringList pieces = layout.text.split('\n');
    QCOMPARE(layout.lineCount, pieces.size());
    // Runs through the pieces of the whole layout, while the loop below goes line by line through
    // the original text.
    int piece = 0;
    int widest = 0;
    bool anyBroken = false;
    for (const QString &line : lines) {
        // value() returns an empty string past the end, so a layout with too few pieces fails a
        // comparison and does not read out of range.
        QString joined = pieces.value(piece++);
        QVector<QString> ofLine { joined };
        // Collects pieces until they add up to the original line. This works because the broken
        // rows contain no spaces; a break at spaces drops them, as "one   two three" shows in
        // lineBreakOpportunities_data().
        while (joined != line && piece < pieces.size()) {
            ofLine << pieces.at(piece);
            joined += pieces.at(piece++);
        }
        QCOMPARE(joined, line);
        QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, line);
        int offset = 0;
        // Checks the end of each piece but the last, whose end is the end of the line itself.
        for (int i = 0; i + 1 < ofLine.size(); ++i) {
            offset += ofLine.at(i).size();
            boundaries.setPosition(offset);
            QVERIFY2(boundaries.isAtBoundary(), "a break splits a character");
        }
        anyBroken |= ofLine.size() > 1;
        widest = qMax(widest, metrics.horizontalAdvance(line));
        for (int i = 0; i < ofLine.size(); ++i) {
            const QString &p = ofLine.at(i);
            if (ofLine.size() == 1)
                continue;
            // A single character may exceed the limit, as in the "WWW" row.
            QVERIFY2(graphemeCount(p) == 1 || metrics.horizontalAdvance(p) <= maxWidth,
                     qPrintable(p));
            if (i + 1 < ofLine.size()) {
                // Greedy means that the next character would no longer have fitted; otherwise the
                // break came too early.
                QVERIFY2(metrics.horizontalAdvance(p + firstGrapheme(ofLine.at(i + 1))) > maxWidth,
                         qPrintable(p));
            }
        }
    }
    // Pieces left over would mean that the layout holds more lines than the text accounts for.
    QCOMPARE(piece, pieces.size());
    QCOMPARE(anyBroken, broken);
    // A broken text reports the limit as its width, not its widest piece; an unbroken one reports
    // its widest line.
    QCOMPARE(layout.width, broken ? maxWidth : widest);
}

void TestTextRender::lineBreakOpportunities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("widest"); // the text whose width is the limit
    QTest::addColumn<QString>("expected");

    const QString acute = QString::fromUtf8("e\xCC\x81");
    // The limit is 10 columns: "alpha beta" fills it exactly, and "gamma pi" needs 8 on the next
    // line.
    QTest::newRow("Latin wraps at spaces") << "alpha beta gamma pi"
                                           << "alpha beta"
                                           << "alpha beta\ngamma pi";
    // The limit is 5 columns. The spaces at the break are dropped from both lines, and "two three"
    // with 9 columns has to be broken again.
    QTest::newRow("several spaces at a break") << "one   two three"
                                               << "one  "
                                               << "one\ntwo\nthree";
    // Nine characters at four to a line give 4 + 4 + 1.
    QTest::newRow("CJK between characters")
        << QString::fromUtf8("文本设置发送到硬件") << QString::fromUtf8("文本设置")
        << QString::fromUtf8("文本设置\n发送到硬\n件");
    QTest::newRow("mixed") << QString::fromUtf8("OSD 文字显示") << QString::fromUtf8("OSD 文")
                           << QString::fromUtf8("OSD 文\n字显示");
    // With 8 columns the long word starts on a new line, is cut into 8 + 8 + 4 letters, and its
    // rest "stic" still has room for " b".
    QTest::newRow("word longer than the width") << "a supercalifragilistic b"
                                                << "12345678"
                                                << "a\nsupercal\nifragili\nstic b";
    QTest::newRow("combining marks stay on their letter")
        << QString("caf%1 caf%1 caf%1").arg(acute) << QString("caf%1 caf%1").arg(acute)
        << QString("caf%1 caf%1\ncaf%1").arg(acute);
    QTest::newRow("short lines untouched") << "ab cd\nef"
                                           << "ab cd"
                                           << "ab cd\nef";
}

// Breaks at the Unicode line break opportunities, in a monospaced font so that widths are
// whole multiples of one advance.
void TestTextRender::lineBreakOpportunities()
{
    QFETCH(QString, text);
    QFETCH(QString, widest);
    QFETCH(QString, expected);

    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(20);
    const QFontMetrics metrics(font);
    const int maxWidth = metrics.horizontalAdvance(widest);
    const TextRender::LineLayout layout = TextRender::breakLines(text, metrics, maxWidth);
    QCOMPARE(layout.text, expected);
    QCOMPARE(layout.lineCount, expected.count('\n') + 1);
    // More line feeds than the text had mean that at least one break was added; only then is the
    // width equal to the limit.
    const bool broken = layout.text.count('\n') > text.count('\n');
    if (broken)
        QCOMPARE(layout.width, maxWidth);
}

void TestTextRender::alignedLines_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(Qt::AlignLeft);
    QTest::newRow("centre") << int(Qt::AlignHCenter);
    QTest::newRow("right") << int(Qt::AlignRight);
}

// The short second line sits against the left edge, in the middle or against the right
// edge of the image that the long first line sets: first and last ink column of each line.
void TestTextRender::alignedLines()
{
    QFETCH(int, alignment);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    const QFontMetrics metrics(font);
    // Twelve letters against three, both well inside the limit of 1000, so no line is broken and
    // the first one sets the width.
    const QString text = QStringLiteral("HHHHHHHHHHHH\nHHH");
    const TextRender::Result result = TextRender::renderTextImage(
        text, font, QColor(2, 2, 2), QSize(1000, 1000), Qt::Alignment(alignment));
    const QImage &image = result.image;
    QCOMPARE(image.width(), metrics.horizontalAdvance(QStringLiteral("HHHHHHHHHHHH")));
    const int lineHeight = metrics.height() + metrics.leading();
    QCOMPARE(image.height(), 2 * lineHeight);

    // Starts with an inverted range, first at the image width and last at -1, so a line without
    // ink fails the check last > first.
    const auto inkColumns = [&](int line, int *first, int *last) {
        *first = image.width();
        *last = -1;
        for (int y = line * lineHeight; y < (line + 1) * lineHeight; ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // One channel is enough: the text has red 2 and its inverse background 253.
                if (qRed(row[x]) == 2) {
                    *first = qMin(*first, x);
                    *last = qMax(*last, x);
                }
            }
        }
    };
    int longFirst = 0, longLast = 0, first = 0, last = 0;
    inkColumns(0, &longFirst, &longLast);
    inkColumns(1, &first, &last);
    QVERIFY(last > first);
    // The short line has a quarter of the letters, so its ink must span less than half of the long
    // one; this shows that the two bands were separated correctly.
    QVERIFY(last - first < (longLast - longFirst) / 2);
    switch (alignment) {
    case Qt::AlignLeft:
        QVERIFY2(qAbs(first - longFirst) <= 1, qPrintable(QString::number(first)));
        break;
    case Qt::AlignHCenter:
        // Compares the sums of the edges, twice the centres, which avoids halves; a difference of
        // 2 here is one pixel of shift.
        QVERIFY2(qAbs((first + last) - (longFirst + longLast)) <= 2,
                 qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
        break;
    default:
        QVERIFY2(qAbs(last - longLast) <= 1, qPrintable(QString::number(last)));
        break;
    }
}

void TestTextRender::twoColourKeepsOnlyTheFillAsBackground()
{
    const QColor text(10, 20, 30);
    const QColor background = TextRender::inverseColour(text);
    // Each channel is subtracted from 255: 255 - 10 = 245, 255 - 20 = 235, 255 - 30 = 225.
    QCOMPARE(background, QColor(245, 235, 225));

    QImage painted(3, 2, QImage::Format_RGB32);
    painted.fill(background);
    painted.setPixel(0, 0, text.rgb()); // text covering the top-left corner
    painted.setPixel(1, 0, qRgb(128, 128, 128)); // an anti-aliased edge
    painted.setPixel(2, 1, qRgb(244, 235, 225)); // one step from the background

    // Only an exact match with the given fill stays background. The grey edge and the pixel that
    // is off by one in red both become text colour, and the covered corner does not change what
    // counts as background.
    const QImage result = TextRender::twoColourImage(painted, background.rgb(), text);
    QCOMPARE(result.format(), QImage::Format_RGB32);
    const QRgb ink = text.rgb();
    const QRgb back = background.rgb();
    // Indexed as [y][x], the reverse of the argument order of pixel(x, y).
    const QRgb expected[2][3] = { { ink, ink, back }, { back, back, ink } };
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            QCOMPARE(result.pixel(x, y), expected[y][x]);
    }
}

QTEST_MAIN(TestTextRender)
#include "tst_textrender.moc"
