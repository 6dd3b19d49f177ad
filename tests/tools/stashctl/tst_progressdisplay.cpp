// stashctl's progress display: the bar on a terminal, plain lines elsewhere.
#include "progressdisplay.h"

#include <QtTest>

class TestProgressDisplay : public QObject {
    Q_OBJECT

private slots:
    void barOnTerminal();
    void linesElsewhere();
};

// The bar shows the percentage, the bytes, the rate and the step; a step line appears
// above it and the bar is drawn again; finishing removes it.
void TestProgressDisplay::barOnTerminal()
{
    QString text;
    QTextStream out(&text);
    ProgressDisplay display(out, true);
    display.start();
    QTest::qWait(20); // some time for a rate
    display.update(3 * 1024 * 1024, 4 * 1024 * 1024, QStringLiteral("writing header"));
    out.flush();
    QVERIFY2(
        text.startsWith(QStringLiteral("\r[##################------]  75%  3.0 MiB / 4.0 MiB  ")),
        qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("MiB/s  writing header\x1b[K")));

    text.clear();
    display.line(QStringLiteral("wrote header: 512 bytes at offset 0"));
    QVERIFY2(text.startsWith(QStringLiteral("\r\x1b[Kwrote header: 512 bytes at offset 0\n[")),
             qPrintable(text));

    display.update(4 * 1024 * 1024, 4 * 1024 * 1024, QStringLiteral("verifying header"));
    QVERIFY(text.contains(QStringLiteral("100%  4.0 MiB / 4.0 MiB")));
    text.clear();
    display.finish();
    QCOMPARE(text, QStringLiteral("\r\x1b[K"));
}

void TestProgressDisplay::linesElsewhere()
{
    QString text;
    QTextStream out(&text);
    ProgressDisplay display(out, false);
    display.start();
    display.update(10, 20, QStringLiteral("writing header"));
    display.line(QStringLiteral("wrote header"));
    display.finish();
    QCOMPARE(text, QStringLiteral("wrote header\n"));
}

QTEST_GUILESS_MAIN(TestProgressDisplay)
#include "tst_progressdisplay.moc"
