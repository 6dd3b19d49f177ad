#include "texteditor/textrender.h"

#include <QFont>
#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <QtTest>

namespace {

int graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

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
    void twoColourKeepsOnlyTheFillAsBackground();
};

void TestTextRender::breakLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<bool>("broken");

    const QString longLine = QString("abcdefghij").repeated(6);
    QTest::newRow("short line") << "short" << 400 << false;
    QTest::newRow("empty lines kept") << "a\n\nbb\n" << 400 << false;
    QTest::newRow("long line") << longLine << 150 << true;
    QTest::newRow("long line inside another line")
        << longLine + "\nxx" + longLine + "yy" << 150 << true;
    QTest::newRow("identical long lines") << longLine + "\n" + longLine << 150 << true;
    QTest::newRow("Chinese") << QString::fromUtf8("文本设置发送到硬件").repeated(4) << 120 << true;
    QTest::newRow("surrogate pairs")
        << QString::fromUtf8("\xF0\x9F\x98\x80").repeated(30) << 100 << true;
    QTest::newRow("emoji with modifiers")
        << QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD").repeated(30) << 100 << true;
    QTest::newRow("combining marks")
        << QString::fromUtf8("e\xCC\x81\xCC\xA3").repeated(40) << 60 << true;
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
    int piece = 0;
    int widest = 0;
    bool anyBroken = false;
    for (const QString &line : lines) {
        QString joined = pieces.value(piece++);
        QVector<QString> ofLine { joined };
        while (joined != line && piece < pieces.size()) {
            ofLine << pieces.at(piece);
            joined += pieces.at(piece++);
        }
        QCOMPARE(joined, line);
        QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, line);
        int offset = 0;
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
            QVERIFY2(graphemeCount(p) == 1 || metrics.horizontalAdvance(p) <= maxWidth,
                     qPrintable(p));
            if (i + 1 < ofLine.size()) {
                QVERIFY2(metrics.horizontalAdvance(p + firstGrapheme(ofLine.at(i + 1))) > maxWidth,
                         qPrintable(p));
            }
        }
    }
    QCOMPARE(piece, pieces.size());
    QCOMPARE(anyBroken, broken);
    QCOMPARE(layout.width, broken ? maxWidth : widest);
}

void TestTextRender::twoColourKeepsOnlyTheFillAsBackground()
{
    const QColor text(10, 20, 30);
    const QColor background = TextRender::inverseColour(text);
    QCOMPARE(background, QColor(245, 235, 225));

    QImage painted(3, 2, QImage::Format_RGB32);
    painted.fill(background);
    painted.setPixel(0, 0, text.rgb()); // text covering the top-left corner
    painted.setPixel(1, 0, qRgb(128, 128, 128)); // an anti-aliased edge
    painted.setPixel(2, 1, qRgb(244, 235, 225)); // one step from the background

    const QImage result = TextRender::twoColourImage(painted, background.rgb(), text);
    QCOMPARE(result.format(), QImage::Format_RGB32);
    const QRgb ink = text.rgb();
    const QRgb back = background.rgb();
    const QRgb expected[2][3] = { { ink, ink, back }, { back, back, ink } };
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            QCOMPARE(result.pixel(x, y), expected[y][x]);
    }
}

QTEST_MAIN(TestTextRender)
#include "tst_textrender.moc"
