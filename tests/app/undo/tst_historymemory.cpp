// The history within its limits: steps beyond the step limit or the pixel budget go, oldest
// first, and free what they kept; the newest steps still undo.
#include "undofixture.h"

#include "resources/resources.h"
#include "undo/historylimits.h"

#include "datamode.h"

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

QTEST_MAIN(HistoryMemoryTest)
#include "tst_historymemory.moc"
