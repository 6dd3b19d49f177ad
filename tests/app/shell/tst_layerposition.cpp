// Placing a layer: the X and Y fields and the arrow keys of a focused canvas move the current
// tab's layer, the fields follow the tabs, and an export and import keep the position.
#include "../exchange/projectfixtures.h"
#include "datamodelleftovers.h"
#include "layerdesktestaccess.h"
#include "resources/resources.h"

#include "spinboxex.h"
#include "texteditor/exporttextimage.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace ProjectFixtures;

// The tests show a real window, put a layer on a tab, then type into the position fields or press
// arrow keys and compare the item's pos() with what the fields say. typeInto() and focusCanvas()
// go through mouse and key events, so focus and the end of an entry behave as they do for a user.
// Fields and item are two views of one position, which is why many checks look at both after a
// single action.
class LayerPositionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void fieldsMoveLayer();
    void typedDigitByDigit_data();
    void typedDigitByDigit();
    void arrowKeysMoveLayer_data();
    void arrowKeysMoveLayer();
    void fieldsFollowTabs();
    void exportAndImportKeepPosition();
    void editedTextKeepsPosition();

private:
    QString picture(const QString &name, const QSize &size, int seed);
    static void showDesk(LayerDesk &desk);
    static void typeInto(SpinBoxEx *spin, int value);
    static void focusCanvas(QGraphicsView *view);

    QTemporaryDir dir;
};

void LayerPositionTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // Native dialogs are not made of Qt widgets and cannot be reached from a test; with this
    // attribute Qt uses its own.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    initLayerdeskResources();
}

void LayerPositionTest::cleanup()
{
    freeDataModelLeftovers();
}

QString LayerPositionTest::picture(const QString &name, const QSize &size, int seed)
{
    const QString path = dir.filePath(name);
    // A save that fails gives an empty path, so the caller is not handed the name of a file that
    // was not written.
    return patternImage(size, seed).save(path) ? path : QString();
}

void LayerPositionTest::showDesk(LayerDesk &desk)
{
    desk.show();
    // A QVERIFY that fails in a helper marks the test as failed but by default returns from the
    // helper alone; the calling test runs on.
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
}

void LayerPositionTest::typeInto(SpinBoxEx *spin, int value)
{
    QTest::mouseClick(spin, Qt::LeftButton);
    // The digits have to replace the old number; without the selection they would be inserted into
    // it, and 120 typed at the end of 0 would read 0120.
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    // Return ends the entry, and only then does the layer move; typedDigitByDigit() checks that it
    // stays put until this point.
    QTest::keyClick(spin, Qt::Key_Return);
}

// A click on the canvas beside the layer gives it the keyboard.
void LayerPositionTest::focusCanvas(QGraphicsView *view)
{
    // A graphics view receives mouse events on its viewport, while the keyboard focus belongs to
    // the view itself, hence the click on one and the check on the other.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->viewport()->rect().center());
    QTRY_VERIFY(view->hasFocus());
}

void LayerPositionTest::fieldsMoveLayer()
{
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    SpinBoxEx *x = access.positionXSpin();
    SpinBoxEx *y = access.positionYSpin();
    // The limits are the last column and row of a 5000 by 3000 scene, counted from 0.
    QCOMPARE(x->maximum(), 4999);
    QCOMPARE(y->maximum(), 2999);
    // Without a layer there is nothing to place, so both fields start disabled and the load below
    // enables them.
    QVERIFY(!x->isEnabled() && !y->isEnabled());

    QVERIFY(access.loadPicture(picture(QStringLiteral("a.png"), QSize(20, 10), 1)));
    OSDItem *item = onlyItem(access, 0);
    QVERIFY(x->isEnabled() && y->isEnabled());
    QCOMPARE(x->value(), 0);

    typeInto(x, 120);
    QCOMPARE(item->pos(), QPointF(120, 0));
    typeInto(y, 45);
    QCOMPARE(item->pos(), QPointF(120, 45));
    // The field's range is the scene's: more than it holds is not taken.
    QTest::keyClick(y, Qt::Key_Up);
    QCOMPARE(item->pos(), QPointF(120, 46));
    // With the field already at its maximum, the next step up has nowhere to go: the layer stays
    // at row 2999 and does not reach 3000.
    y->setValue(2999);
    QTest::keyClick(y, Qt::Key_Up);
    QCOMPARE(item->pos(), QPointF(120, 2999));
}

void LayerPositionTest::typedDigitByDigit_data()
{
    QTest::addColumn<bool>("alongX");
    QTest::addColumn<QString>("typed");
    // Keys are stored as int and turned back with Qt::Key() in the test, so every row has to cast
    // its key to match the column type.
    QTest::addColumn<int>("confirm");
    QTest::addColumn<int>("position");

    QTest::newRow("x 600") << true << "600" << int(Qt::Key_Return) << 600;
    QTest::newRow("x 4999, keypad Enter") << true << "4999" << int(Qt::Key_Enter) << 4999;
    // Beyond the scene while typed; confirmed, the scene's last column or row.
    QTest::newRow("x 6000") << true << "6000" << int(Qt::Key_Return) << 4999;
    // Tab ends the entry by taking the focus away, without any confirming key; 3500 is then held
    // to the last row, 2999.
    QTest::newRow("y 3500, focus out") << false << "3500" << int(Qt::Key_Tab) << 2999;
}

// Every digit stands as typed; the layer moves once, when the value is complete.
void LayerPositionTest::typedDigitByDigit()
{
    QFETCH(bool, alongX);
    QFETCH(QString, typed);
    QFETCH(int, confirm);
    QFETCH(int, position);

    LayerDesk desk;
    showDesk(desk);
    desk.activateWindow();
    // A widget can hold the application's focus only in an active window, and the row that ends
    // with Tab depends on the field really losing it.
    QVERIFY(QTest::qWaitForWindowActive(&desk));
    LayerDeskTestAccess access(desk);
    QVERIFY(access.loadPicture(picture(QStringLiteral("a.png"), QSize(20, 10), 1)));
    OSDItem *item = onlyItem(access, 0);
    SpinBoxEx *spin = alongX ? access.positionXSpin() : access.positionYSpin();
    QTest::mouseClick(spin, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), spin);
    spin->selectAll();
    QString shown;
    // For 6000 the field reads 6, 60, 600 and 6000 in turn while the layer stays at (0, 0). A
    // field that applied each key at once would move the layer to 6 first, and one that limited
    // the value early would not let the last digit stand.
    for (const QChar digit : typed) {
        QTest::keyClicks(spin, QString(digit));
        shown += digit;
        QCOMPARE(spin->text(), shown);
        QCOMPARE(item->pos(), QPointF(0, 0));
    }
    QTest::keyClick(spin, Qt::Key(confirm));
    QCOMPARE(spin->value(), position);
    // The other coordinate has to remain 0, which shows that the field moved the layer along its
    // own axis only.
    QCOMPARE(item->pos(), alongX ? QPointF(position, 0) : QPointF(0, position));
}

void LayerPositionTest::arrowKeysMoveLayer_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("end");
    // A streamed value must have exactly the type of its column, and a bare Qt::NoModifier or
    // Qt::ShiftModifier is an enumerator, not a KeyboardModifiers value.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    QTest::newRow("right") << QPoint(5, 5) << int(Qt::Key_Right) << none << QPoint(6, 5);
    QTest::newRow("left") << QPoint(5, 5) << int(Qt::Key_Left) << none << QPoint(4, 5);
    QTest::newRow("up") << QPoint(5, 5) << int(Qt::Key_Up) << none << QPoint(5, 4);
    QTest::newRow("down") << QPoint(5, 5) << int(Qt::Key_Down) << none << QPoint(5, 6);
    // Shift makes the step ten pixels instead of one: 5 + 10 = 15.
    QTest::newRow("shift right") << QPoint(5, 5) << int(Qt::Key_Right) << shift << QPoint(15, 5);
    QTest::newRow("shift down") << QPoint(5, 5) << int(Qt::Key_Down) << shift << QPoint(5, 15);
    // 5 - 10 would be -5; the layer is held at 0 instead of the key being ignored.
    QTest::newRow("shift left stops at 0")
        << QPoint(5, 5) << int(Qt::Key_Left) << shift << QPoint(0, 5);
    // One more step would give row 3000, just outside the scene, so start and end are the same.
    QTest::newRow("down stops at the scene's edge")
        << QPoint(5, 2999) << int(Qt::Key_Down) << none << QPoint(5, 2999);
    QTest::newRow("other keys do not move")
        << QPoint(5, 5) << int(Qt::Key_A) << none << QPoint(5, 5);
    QTest::newRow("with Ctrl it is another command")
        << QPoint(5, 5) << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QPoint(5, 5);
}

void LayerPositionTest::arrowKeysMoveLayer()
{
    QFETCH(QPoint, start);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, end);
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    QVERIFY(access.loadPicture(picture(QStringLiteral("b.png"), QSize(8, 6), 2)));
    OSDItem *item = onlyItem(access, 0);
    // The start is typed into the fields and not set on the item, so that fields and item agree
    // before the key is pressed.
    typeInto(access.positionXSpin(), start.x());
    typeInto(access.positionYSpin(), start.y());
    QCOMPARE(item->pos(), QPointF(start));
    QGraphicsView *view = access.view(0);
    // Typing left the keyboard with the Y field; the canvas has to take it back before the arrow
    // key is sent.
    focusCanvas(view);

    QTest::keyClick(view, Qt::Key(key), modifiers);

    QCOMPARE(item->pos(), QPointF(end));
    // The fields have to follow a move made from the canvas as well, not only cause moves
    // themselves.
    QCOMPARE(access.positionXSpin()->value(), end.x());
    QCOMPARE(access.positionYSpin()->value(), end.y());
}

void LayerPositionTest::fieldsFollowTabs()
{
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    MessageBoxes boxes;
    QVERIFY(access.loadPicture(picture(QStringLiteral("c.png"), QSize(8, 6), 3)));
    typeInto(access.positionXSpin(), 30);
    QTest::mouseClick(access.tabs()->addButton(), Qt::LeftButton);
    QCOMPARE(access.tabs()->currentIndex(), 1);
    // An empty tab shows 0 in a disabled field; the 30 typed for the first tab must not carry
    // over.
    QVERIFY(!access.positionXSpin()->isEnabled());
    QCOMPARE(access.positionXSpin()->value(), 0);
    // The arrow keys of an empty canvas scroll it, as before.
    focusCanvas(access.view(1));
    QTest::keyClick(access.view(1), Qt::Key_Right);
    QVERIFY(!access.positionXSpin()->isEnabled());

    QVERIFY(access.loadPicture(picture(QStringLiteral("d.png"), QSize(8, 6), 4)));
    QVERIFY(access.positionXSpin()->isEnabled());
    // Here Y is changed instead of X, so the tabs differ in both fields, (30, 0) against (0, 70),
    // and a field that failed to follow a switch would show the other tab's number.
    typeInto(access.positionYSpin(), 70);
    QCOMPARE(onlyItem(access, 1)->pos(), QPointF(0, 70));

    access.tabs()->setCurrentIndex(0);
    QCOMPARE(access.positionXSpin()->value(), 30);
    QCOMPARE(access.positionYSpin()->value(), 0);
    QCOMPARE(onlyItem(access, 0)->pos(), QPointF(30, 0));
    access.tabs()->setCurrentIndex(1);
    QCOMPARE(access.positionYSpin()->value(), 70);

    // "删除" takes the layer off: nothing left to place.
    QVERIFY(chooseMenuEntry(onlyItem(access, 1), QStringLiteral("删除")));
    // The tab itself stays after its layer is gone, so the fields go back to the state of an empty
    // canvas.
    QVERIFY(!access.positionXSpin()->isEnabled());
    QVERIFY(!access.positionYSpin()->isEnabled());
}

void LayerPositionTest::exportAndImportKeepPosition()
{
    const QString project = dir.filePath(QStringLiteral("placed.pic"));
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    MessageBoxes boxes;
    QVERIFY(access.loadPicture(picture(QStringLiteral("e.png"), QSize(8, 6), 5)));
    QTest::mouseClick(access.tabs()->addButton(), Qt::LeftButton);
    QVERIFY(access.loadPicture(picture(QStringLiteral("f.png"), QSize(8, 6), 6)));
    QGraphicsView *view = access.view(1);
    focusCanvas(view);
    // The moves add up to 10 + 1 = 11 to the right and 1 down, a position with two different
    // coordinates, so swapped axes would be noticed.
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(onlyItem(access, 1)->pos(), QPointF(11, 1));

    exportTo(access, project);
    // The file is waited for, so the import below does not start before it is there.
    QTRY_VERIFY(QFile::exists(project));
    importFiles(access, { project });
    // The two layers of the project take the place of the two open tabs; added to them, they would
    // make four.
    QTRY_COMPARE(access.tabs()->count(), 2);
    QVERIFY(boxes.seen.isEmpty());
    // The first layer was not moved, so (0, 0) here beside (11, 1) below shows that each layer got
    // its own position back.
    QCOMPARE(onlyItem(access, 0)->pos(), QPointF(0, 0));
    QCOMPARE(onlyItem(access, 1)->pos(), QPointF(11, 1));
    QCOMPARE(access.tabs()->currentIndex(), 1);
    // The last tab is current after the import, so the fields have to show the position of its
    // layer without any click.
    QCOMPARE(access.positionXSpin()->value(), 11);
    QCOMPARE(access.positionYSpin()->value(), 1);
}

// "载入" of a moved text layer, a change and a send: the new layer stands where the old one
// stood, and its record is saved there.
void LayerPositionTest::editedTextKeepsPosition()
{
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    // Looks the button up afresh on each call, as the editor is closed and opened again during the
    // test. With no editor the loop runs over an empty list and the result is null.
    const auto sendButton = [&access]() -> QToolButton * {
        ExportTextImage *editor = access.textEditor();
        auto *send
            = editor ? editor->findChild<QAction *>(QStringLiteral("actionExport")) : nullptr;
        for (QToolBar *bar : editor ? editor->findChildren<QToolBar *>() : QList<QToolBar *>()) {
            // A tool bar that does not hold the action returns null, which the cast passes on, so
            // the search goes to the next bar.
            if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(send)))
                return button;
        }
        return nullptr;
    };
    // Needs an open editor, because it calls through textEditor() without a check; the test
    // verifies the editor or its send button before using it.
    const auto textEdit = [&access]() {
        auto *tabs = access.textEditor()->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        return qobject_cast<QPlainTextEdit *>(tabs->currentWidget());
    };
    QTest::mouseClick(access.textButton(), Qt::LeftButton);
    QVERIFY(access.textEditor() && sendButton());
    QTest::keyClicks(textEdit(), QStringLiteral("Hello"));
    QTest::mouseClick(sendButton(), Qt::LeftButton);
    access.textEditor()->close();
    OSDItem *sent = onlyItem(access, 0);
    QVERIFY(sent);
    typeInto(access.positionXSpin(), 140);
    typeInto(access.positionYSpin(), 35);
    QCOMPARE(sent->pos(), QPointF(140, 35));

    QVERIFY(chooseMenuEntry(sent, QStringLiteral("载入")));
    QVERIFY(sendButton());
    // With the cursor at the end, the typed words follow the loaded text and do not land in front
    // of it.
    textEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(textEdit(), QStringLiteral(" again"));
    QTest::mouseClick(sendButton(), Qt::LeftButton);
    OSDItem *resent = onlyItem(access, 0);
    // A different address shows that the layer was replaced and not redrawn in place. The old
    // pointer is only compared here, since its item may be gone.
    QVERIFY(resent && resent != sent);
    QCOMPARE(resent->pos(), QPointF(140, 35));
    QCOMPARE(access.positionXSpin()->value(), 140);
    QCOMPARE(access.positionYSpin()->value(), 35);
    access.textEditor()->close();
    access.collectLayerRecords();
    QCOMPARE(resent->osdRecord()->location(), QPoint(140, 35));
}

QTEST_MAIN(LayerPositionTest)
#include "tst_layerposition.moc"
