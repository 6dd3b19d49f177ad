// Import in a real X window (run under Xvfb on the xcb platform): the pointer and the keys
// come from xdotool, as from a user. A good two-layer project is imported, then a truncated
// one: the error box names the file, and the window shows exactly what it showed before. A
// file of a few bytes whose layer would show as a 1 GiB image gets the error box too.
#include "blacklayers.h"
#include "projectfixtures.h"
#include "xdotoolsteps.h"

#include "resources/resources.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>

using namespace ProjectFixtures;

using namespace XdotoolSteps;

namespace {

// The peak of the process's resident memory in KiB (VmHWM), or -1; resetPeak starts it
// again from the memory resident now.
qint64 peakResidentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QImage grab(QWidget *window)
{
    QCoreApplication::processEvents();
    return QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
}

} // namespace

class ImportX11Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void truncatedProjectLeavesComposition();
    void imageOfOneColumnIsRefused_data();
    void imageOfOneColumnIsRefused();

private:
    void importWithKeys(LayerDeskTestAccess &access, const QString &path, QString *boxText);

    QTemporaryDir dir;
};

void ImportX11Test::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X display (the xcb platform)");
    QVERIFY(dir.isValid());
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    initLayerdeskResources();
}

// Presses "导入" with the pointer, types the path into the file dialog and presses Return;
// an error box that follows is read and closed with Return.
void ImportX11Test::importWithKeys(LayerDeskTestAccess &access, const QString &path,
                                   QString *boxText)
{
    bool typed = false;
    ModalDriver::whenModal([&](QWidget *dialog) {
        QTest::qWait(200);
        dialog->activateWindow();
        QTest::qWait(200);
        typed = typeAndReturn(path);
        ModalDriver::whenModal(
            [&](QWidget *box) {
                if (auto *label = box->findChild<QLabel *>(QStringLiteral("textLabel")))
                    *boxText = label->text();
                QTest::qWait(200);
                box->activateWindow();
                QTest::qWait(200);
                xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
            },
            5000, dialog);
    });
    QVERIFY(clickOn(access.importButton()));
    QTRY_VERIFY_WITH_TIMEOUT(typed, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    QTest::qWait(300);
}

void ImportX11Test::truncatedProjectLeavesComposition()
{
    const QString good = dir.filePath(QStringLiteral("two-layers.pic"));
    QVERIFY(saveProject(good, { QSize(120, 80), QSize(90, 60) }, 30));
    const QString truncated = dir.filePath(QStringLiteral("truncated.pic"));
    const QByteArray bytes = readAll(good);
    QVERIFY(writeAll(truncated, bytes.left(bytes.size() - 40)));

    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    LayerDeskTestAccess access(desk);

    QString boxText;
    importWithKeys(access, good, &boxText);
    QVERIFY2(boxText.isEmpty(), qPrintable(boxText));
    QCOMPARE(titles(access), QStringList({ "OSD1", "OSD2" }));
    const QList<OSDItem *> items = { onlyItem(access, 0), onlyItem(access, 1) };
    QVERIFY(items.at(0) && items.at(1));
    const QImage before = grab(&desk);
    // The grab shows the window (toolbar, tabs, the layer), not an empty area.
    QSet<QRgb> colours;
    for (int y = 0; y < before.height(); y += 7) {
        for (int x = 0; x < before.width(); x += 7)
            colours.insert(before.pixel(x, y));
    }
    QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));

    importWithKeys(access, truncated, &boxText);
    QVERIFY2(boxText.contains(QDir::toNativeSeparators(truncated)), qPrintable(boxText));
    QVERIFY2(boxText.contains(QStringLiteral("truncated")), qPrintable(boxText));
    QCOMPARE(titles(access), QStringList({ "OSD1", "OSD2" }));
    QCOMPARE(onlyItem(access, 0), items.at(0));
    QCOMPARE(onlyItem(access, 1), items.at(1));
    QCOMPARE(grab(&desk), before);
}

void ImportX11Test::imageOfOneColumnIsRefused_data()
{
    QTest::addColumn<int>("layers");
    QTest::newRow("one layer") << 1;
    QTest::newRow("eight layers") << 8;
}

// Layers of 16384 x 16384 pixels whose rows hold one pixel: a file of some hundred bytes that
// would show as gigabytes. The error box names the reason; the window keeps its layer.
void ImportX11Test::imageOfOneColumnIsRefused()
{
    QFETCH(int, layers);
    const QString picture = dir.filePath(QStringLiteral("picture.pic"));
    QVERIFY(saveProject(picture, { QSize(100, 70) }, 50));
    const QString sliver = dir.filePath(QStringLiteral("sliver-%1.pic").arg(layers));
    const QByteArray bytes = BlackLayers::project(layers, 16384, 16384, 1);
    QVERIFY(writeAll(sliver, bytes));

    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    LayerDeskTestAccess access(desk);
    QString boxText;
    importWithKeys(access, picture, &boxText);
    QVERIFY2(boxText.isEmpty(), qPrintable(boxText));
    OSDItem *item = onlyItem(access, 0);
    QVERIFY(item);
    const QImage before = grab(&desk);

    resetPeak();
    const qint64 idle = peakResidentKib();
    importWithKeys(access, sliver, &boxText);
    const qint64 peak = peakResidentKib();
    // The figure for the log: how far the import raised the window's peak memory.
    qInfo("%d bytes of project file: peak resident memory %lld KiB at idle, %lld KiB over the "
          "import (%lld MiB more)",
          int(bytes.size()), idle, peak, (peak - idle) / 1024);
    QVERIFY2(boxText.contains(QDir::toNativeSeparators(sliver)), qPrintable(boxText));
    QVERIFY2(boxText.contains(QStringLiteral("completion width 1 is smaller than the width 16384")),
             qPrintable(boxText));
    QCOMPARE(titles(access), QStringList({ "OSD1" }));
    QCOMPARE(onlyItem(access, 0), item);
    QCOMPARE(grab(&desk), before);
}

QTEST_MAIN(ImportX11Test)
#include "tst_importx11.moc"
