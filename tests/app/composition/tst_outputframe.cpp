// The output frame's settings: sizes kept within bounds, and what is written read back.
#include "composition/outputframe.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Data rows pass typed sizes through the static limiter, while the other tests save and load
// frames through an INI file in a temporary directory of their own. A fresh frame must start at
// 1920 x 1080, and unusable stored values must lead back to the defaults.
class OutputFrameTest : public QObject {
    Q_OBJECT

private slots:
    void boundedSize_data();
    void boundedSize();
    void savedAndLoaded();
    void badSettingsGiveDefaults();
};

void OutputFrameTest::boundedSize_data()
{
    QTest::addColumn<QSize>("typed");
    QTest::addColumn<QSize>("kept");
    QTest::newRow("full HD") << QSize(1920, 1080) << QSize(1920, 1080);
    QTest::newRow("odd size") << QSize(1000, 333) << QSize(1000, 333);
    QTest::newRow("too small") << QSize(2, 1) << QSize(16, 16);
    // Each side is limited on its own, so the proportions of the typed size are not kept.
    QTest::newRow("too large") << QSize(100000, 90000) << QSize(7680, 4320);
    // A negative side makes the whole size invalid: it gives the default, not 16 x 500.
    QTest::newRow("invalid") << QSize(-1, 500) << QSize(1920, 1080);
}

void OutputFrameTest::boundedSize()
{
    QFETCH(QSize, typed);
    QFETCH(QSize, kept);
    QCOMPARE(OutputFrame::boundedSize(typed), kept);
}

void OutputFrameTest::savedAndLoaded()
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("frame.ini"), QSettings::IniFormat);
    OutputFrame frame;
    QCOMPARE(frame.size(), QSize(1920, 1080));
    frame.setSize(QSize(3840, 2160));
    // Alpha 40 is set on purpose, to show that it does not survive.
    frame.setColour(QColor(10, 20, 30, 40));
    frame.setPicturePath(QStringLiteral("/tmp/video frame.png"));
    frame.save(settings);

    OutputFrame again;
    again.load(settings);
    QCOMPARE(again.size(), QSize(3840, 2160));
    QCOMPARE(again.colour(), QColor(10, 20, 30)); // opaque
    QCOMPARE(again.picturePath(), QStringLiteral("/tmp/video frame.png"));
}

void OutputFrameTest::badSettingsGiveDefaults()
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("frame.ini"), QSettings::IniFormat);
    // One unreadable side discards both, so the height is not merely limited to 4320.
    settings.setValue("composition/frameWidth", "wide");
    settings.setValue("composition/frameHeight", 99999);
    settings.setValue("composition/background", "not a colour");
    OutputFrame frame;
    frame.load(settings);
    QCOMPARE(frame.size(), QSize(1920, 1080));
    QCOMPARE(frame.colour(), QColor(Qt::black));

    // The height is still 99999 from above; with both sides readable, each is limited to its
    // maximum.
    settings.setValue("composition/frameWidth", 99999);
    frame.load(settings);
    QCOMPARE(frame.size(), QSize(7680, 4320));
}

QTEST_APPLESS_MAIN(OutputFrameTest)
#include "tst_outputframe.moc"
