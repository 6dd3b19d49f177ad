// The history within its limits: steps beyond the step limit or the pixel budget go, oldest
// first, and free what they kept; the newest steps still undo.
#include "undofixture.h"

#include "resources/resources.h"
#include "undo/historylimits.h"

#include "datamode.h"
#include "videocontrolosd.h"

#include <QRandomGenerator>

#include <QPointer>
#include <QTemporaryDir>

using namespace UndoFixture;

class HistoryMemoryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void stepLimitDropsOldest();
    void budgetDropsOldest();
    void undoneStepsGoWithNewChange();
    void keyingStepsHoldNoPixels();
    void replacedLayersComeBackExactly_data();
    void replacedLayersComeBackExactly();

private:
    QTemporaryDir dir;
};

void HistoryMemoryTest::initTestCase()
{
    initLayerdeskResources();
    QVERIFY(dir.isValid());
}

void HistoryMemoryTest::stepLimitDropsOldest()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    user.loadPicture(writePicture(dir.filePath("a.png"), QSize(40, 30), 1));
    QPointer<OSDItem> first = user.layer();
    user.loadPicture(writePicture(dir.filePath("b.png"), QSize(40, 30), 2));
    QVERIFY(!first.isNull());

    // Each click on the handle starts a gesture of its own, so each arrow is one step.
    for (int i = 0; i < HistoryLimits::stepLimit; ++i)
        user.arrowKeys(0, false, Qt::Key_Right, 1);
    QUndoStack *stack = access.history()->stack();
    QCOMPARE(stack->count(), HistoryLimits::stepLimit);
    QTRY_VERIFY(first.isNull());
    for (int i = 0; i < HistoryLimits::stepLimit; ++i)
        user.undo();
    QVERIFY(!stack->canUndo());
    QCOMPARE(access.slider(0)->minValue(), 0);
    QVERIFY(user.layer());
}

void HistoryMemoryTest::budgetDropsOldest()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    // A replaced layer of this size keeps about 27 MiB (its image; packed pixels are made
    // only when read).
    const QSize big(3000, 2400);
    QList<QPointer<OSDItem>> items;
    const int loads
        = int(HistoryLimits::imageByteBudget / (qint64(big.width()) * big.height() * 4)) + 3;
    for (int i = 0; i < loads; ++i) {
        QImage image(big, QImage::Format_RGB32);
        image.fill(qRgb(i * 20, 0, 255 - i * 20));
        const QString path = dir.filePath(QString("big%1.png").arg(i));
        QVERIFY(image.save(path));
        user.loadPicture(path);
        items << user.layer();
        // Right after the first load, as if exported: the clean state goes with its step.
        if (i == 0)
            access.history()->stack()->setClean();
    }
    QUndoStack *stack = access.history()->stack();
    QVERIFY(access.history()->heldImageBytes() <= HistoryLimits::imageByteBudget);
    QVERIFY(stack->count() < loads);
    QTRY_VERIFY(items.first().isNull());
    QVERIFY(!items.last().isNull());
    QVERIFY(access.compositionChanged());

    const int kept = stack->count();
    for (int i = 0; i < kept; ++i)
        user.undo();
    QVERIFY(!stack->canUndo());
    QVERIFY(access.compositionChanged());
    QCOMPARE(user.layer(), items.at(loads - 1 - kept).data());
}

void HistoryMemoryTest::undoneStepsGoWithNewChange()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    user.loadPicture(writePicture(dir.filePath("c.png"), QSize(40, 30), 3));
    QPointer<OSDItem> undone = user.layer();
    user.undo();
    QVERIFY(!undone.isNull());
    user.loadPicture(writePicture(dir.filePath("d.png"), QSize(40, 30), 4));
    QTRY_VERIFY(undone.isNull());
    QVERIFY(DataMode::getInstance()->getOSDInfos().isEmpty());
}

// After the first keying of a layer (which keeps what it replaced), further keying steps keep
// no pixels: they are rebuilt from the unkeyed image, and undo still reaches each of them.
void HistoryMemoryTest::keyingStepsHoldNoPixels()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    user.loadPicture(writePicture(dir.filePath("e.png"), QSize(300, 200), 5));
    user.arrowKeys(0, false, Qt::Key_Right, 1);
    // What the first keying replaced is the loaded image, which the layer still holds as its
    // unkeyed pixels: the history holds no pixels of its own for it.
    const qint64 afterFirst = access.history()->heldImageBytes();
    QCOMPARE(afterFirst, qint64(0));
    QList<Shot> shots;
    for (int i = 0; i < 10; ++i) {
        shots << shot(access);
        user.pickAt(QPoint(i * 5, i * 3));
    }
    QCOMPARE(access.history()->heldImageBytes(), afterFirst);
    for (int i = 9; i >= 0; --i) {
        user.undo();
        compareShots(shot(access), shots.at(i));
    }
}

namespace {

// Everything of a layer item's pixels: its three images, its pixmap and its record's.
struct LayerPixels {
    QImage loaded;
    QImage current;
    QImage cut;
    QImage pixmap;
    QByteArray recordBytes;
    QImage recordImage;

    static LayerPixels of(const OSDItem *item)
    {
        LayerPixels pixels;
        // Deep copies, so that what the history does to the item cannot change them.
        pixels.loaded = item->loadedImage().copy();
        pixels.current = item->currentImage().copy();
        pixels.cut = item->cutImage().copy();
        pixels.pixmap = item->pixmap().toImage().copy();
        if (const VideoControlOSD *record = item->osdRecord()) {
            pixels.recordBytes = QByteArray(record->image().constData(), record->image().size());
            if (const QImage *image = record->PImageValue())
                pixels.recordImage = image->copy();
        }
        return pixels;
    }
};

void compareLayer(const OSDItem *item, const LayerPixels &expected)
{
    QVERIFY(item);
    const LayerPixels actual = LayerPixels::of(item);
    QVERIFY(!expected.loaded.isNull());
    QCOMPARE(actual.loaded, expected.loaded);
    QCOMPARE(actual.current, expected.current);
    QCOMPARE(actual.cut, expected.cut);
    QCOMPARE(actual.pixmap, expected.pixmap);
    QCOMPARE(actual.recordBytes, expected.recordBytes);
    QCOMPARE(actual.recordImage, expected.recordImage);
}

// Noise on every pixel: the history cannot keep such a picture in much less than its bytes
// unless it compresses the channels that are not noise.
QString writeNoisy(const QString &path, const QSize &size, quint32 seed, bool alpha)
{
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgba((x + y) & 0xff, (x * 3) & 0xff, random.bounded(256),
                            alpha ? (x * 7) & 0xff : 0xff);
    }
    return image.save(path, "PNG") ? path : QString();
}

} // namespace

void HistoryMemoryTest::replacedLayersComeBackExactly_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("alpha");
    QTest::newRow("opaque") << QSize(640, 360) << false;
    QTest::newRow("with alpha, odd width") << QSize(333, 211) << true;
}

// Loads replace layers; undo and redo bring each back with every pixel it had, while the
// history keeps them in fewer bytes than their pixels.
void HistoryMemoryTest::replacedLayersComeBackExactly()
{
    QFETCH(QSize, size);
    QFETCH(bool, alpha);
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    const int loads = 3;
    QList<QPointer<OSDItem>> items;
    QList<LayerPixels> pixels;
    for (int i = 0; i < loads; ++i) {
        user.loadPicture(writeNoisy(dir.filePath(QString("n%1.png").arg(i)), size, i + 1, alpha));
        items << user.layer();
        pixels << LayerPixels::of(user.layer());
    }
    // Two replaced layers, each more than its image's bytes in pixels (image and record).
    const qint64 replacedPixels = 2 * qint64(size.width()) * size.height() * 4;
    QVERIFY(access.history()->heldImageBytes() < replacedPixels);

    for (int i = loads - 2; i >= 0; --i) {
        user.undo();
        QCOMPARE(user.layer(), items.at(i).data());
        compareLayer(user.layer(), pixels.at(i));
    }
    for (int i = 1; i < loads; ++i) {
        user.redo();
        QCOMPARE(user.layer(), items.at(i).data());
        compareLayer(user.layer(), pixels.at(i));
    }
}

QTEST_MAIN(HistoryMemoryTest)
#include "tst_historymemory.moc"
