// The names of the history's steps where a user sees them: the undo and redo entries of a
// layer's context menu and the history list, in both languages; and a change in place that
// is not committed leaves the history alone.
#include "undofixture.h"

#include "resources/programlanguage.h"
#include "resources/resources.h"

#include "datamode.h"
#include "undo/historylimits.h"
#include "undo/historyview.h"
#include "undo/historywindow.h"
#include "undo/layerchange.h"

#include <QContextMenuEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace UndoFixture;

using Action = std::function<void(User &, LayerDeskTestAccess &)>;
Q_DECLARE_METATYPE(Action)

namespace {

// Runs action on the next popup menu shown, polling as ModalDriver does for dialogs.
void whenMenu(std::function<void(QMenu *)> action)
{
    auto *timer = new QTimer(QCoreApplication::instance());
    auto waited = std::make_shared<int>(0);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, action]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if ((menu && menu->isVisible()) || ++*waited > 250) {
            timer->stop();
            timer->deleteLater();
            if (menu)
                action(menu);
        }
    });
    timer->start();
}

struct MenuSeen {
    QStringList texts;
    QList<bool> enabled;
};

// A right click on the current layer (the context menu event the click brings); in the menu,
// what it shows is noted and the entry with the text given is clicked (none, or a disabled
// one: Escape, as a click on a disabled entry leaves the menu open).
MenuSeen rightClickLayer(LayerDeskTestAccess &access, const QString &choose)
{
    MenuSeen seen;
    whenMenu([&seen, choose](QMenu *menu) {
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            seen.texts << action->text();
            seen.enabled << action->isEnabled();
            if (action->text() == choose)
                chosen = action;
        }
        if (chosen && chosen->isEnabled())
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(chosen).center());
        else
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    QGraphicsView *view = access.currentView();
    const OSDItem *item = access.items(access.tabs()->currentIndex()).value(0);
    if (!item)
        return seen;
    const QPoint at = view->mapFromScene(item->sceneBoundingRect().center());
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    return seen;
}

// The layer's own menu entry at that place (the entries' texts differ by language).
void chooseOwnEntry(User &user, int index)
{
    const std::unique_ptr<QMenu> menu(user.layer()->buildContextMenu());
    const QList<QAction *> entries = menu->actions();
    entries.at(index < 0 ? entries.size() + index : index)->trigger();
    qDeleteAll(entries);
}

void typeInto(User &user, SpinBoxEx *spin, int value)
{
    user.activate();
    QTest::mouseClick(spin, Qt::LeftButton);
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Return);
}

} // namespace

class StepNamesTest : public QObject, private StartingPictures {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void stepNames_data();
    void stepNames();
    void menuEntriesUndoAndRedo();
    void menuEntriesWithNothingToUndo();
    void historyListGoesToClickedStep();
    void namesOutliveDroppedSteps();
    void changeNotCommittedPushesNothing_data();
    void changeNotCommittedPushesNothing();
    // Last: the English catalogue stays installed once loaded.
    void stepNamesInEnglish_data();
    void stepNamesInEnglish();

private:
    void checkName(const QString &name, const QString &undoPrefix, const QString &redoPrefix);
};

void StepNamesTest::initTestCase()
{
    initLayerdeskResources();
    QVERIFY(writePictures());
}

void StepNamesTest::cleanup()
{
    DataMode::getInstance()->clearDataModel();
}

void StepNamesTest::stepNames_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");
    // Picked first (the pick a step of its own).
    QTest::addColumn<bool>("afterPick");

    QTest::newRow("new picture") << Action([this](User &u, LayerDeskTestAccess &) {
        u.loadPicture(pictureC);
    }) << "载入图片"
                                 << "Load picture" << false;
    QTest::newRow("new text") << Action([](User &u, LayerDeskTestAccess &) {
        u.sendText(QStringLiteral("Hi"));
    }) << "文字"
                              << "Text" << false;
    QTest::newRow("slider drag") << Action([](User &u, LayerDeskTestAccess &) {
        u.dragHandle(1, false, { 20, 60, 90 });
    }) << "扣色范围"
                                 << "Key range" << false;
    QTest::newRow("pick") << Action([](User &u, LayerDeskTestAccess &) {
        u.pickAt(QPoint(30, 20));
    }) << "扣色"
                          << "Key colour pick" << false;
    QTest::newRow("tolerance after a pick")
        << Action([](User &u, LayerDeskTestAccess &a) { typeInto(u, a.toleranceSpin(), 12); })
        << "容差"
        << "Tolerance" << true;
    QTest::newRow("fill colour") << Action([](User &u, LayerDeskTestAccess &) {
        u.chooseFillColour(QColor(10, 200, 30));
    }) << "填充色"
                                 << "Fill colour" << false;
    QTest::newRow("key reset") << Action([](User &u, LayerDeskTestAccess &) { u.resetKey(); })
                               << "复位"
                               << "Key reset" << false;
    QTest::newRow("key enable") << Action([](User &u, LayerDeskTestAccess &) {
        u.toggleKeyEnable();
    }) << "扣色启用"
                                << "Keying" << false;
    QTest::newRow("crop") << Action([](User &u, LayerDeskTestAccess &) { u.crop(80); }) << "截取"
                          << "Crop" << false;
    QTest::newRow("crop switch") << Action([](User &u, LayerDeskTestAccess &) {
        chooseOwnEntry(u, 1);
    }) << "截取开关"
                                 << "Crop switch" << false;
    QTest::newRow("delete layer") << Action([](User &u, LayerDeskTestAccess &) {
        chooseOwnEntry(u, -1);
    }) << "删除"
                                  << "Delete" << false;
    QTest::newRow("position typed")
        << Action([](User &u, LayerDeskTestAccess &) { u.typeX(37); }) << "移动"
        << "Move" << false;
    QTest::newRow("nudge run") << Action([](User &u, LayerDeskTestAccess &) {
        u.pressOnCanvas(Qt::Key_Right, Qt::ShiftModifier);
        u.pressOnCanvas(Qt::Key_Down, Qt::NoModifier);
    }) << "移动"
                               << "Move" << false;
    QTest::newRow("tab closed") << Action([](User &u, LayerDeskTestAccess &) { u.closeTab(0); })
                                << "关闭标签"
                                << "Close tab" << false;
    QTest::newRow("all tabs deleted")
        << Action([](User &u, LayerDeskTestAccess &) { u.removeAllTabs(); }) << "删除全部"
        << "Delete all" << false;
    QTest::newRow("cleared") << Action([](User &, LayerDeskTestAccess &a) {
        QTest::mouseClick(a.newButton(), Qt::LeftButton);
    }) << "清除"
                             << "Clear" << false;
}

// The step the action made is named in the stack, in both menu entries and in the list.
void StepNamesTest::checkName(const QString &name, const QString &undoPrefix,
                              const QString &redoPrefix)
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    prepare(user, access);
    QFETCH(bool, afterPick);
    if (afterPick)
        user.pickAt(QPoint(30, 20));
    QUndoStack *stack = access.history()->stack();
    const int steps = stack->count();

    QFETCH(Action, action);
    action(user, access);
    QCOMPARE(stack->count(), steps + 1);
    QCOMPARE(stack->undoText(), name);
    QCOMPARE(access.history()->undoEntry()->text(), undoPrefix + name);
    QVERIFY(access.history()->undoEntry()->isEnabled());
    QVERIFY(!access.history()->redoEntry()->isEnabled());

    user.undo();
    QCOMPARE(access.history()->redoEntry()->text(), redoPrefix + name);
    QVERIFY(access.history()->redoEntry()->isEnabled());

    access.history()->showHistoryWindow();
    HistoryView *list = access.history()->historyWindow()->view();
    QCOMPARE(list->model()->index(steps + 1, 0).data().toString(), name);
}

void StepNamesTest::stepNames()
{
    QFETCH(QString, chinese);
    checkName(chinese, QStringLiteral("撤销 "), QStringLiteral("重做 "));
}

void StepNamesTest::stepNamesInEnglish_data()
{
    stepNames_data();
}

void StepNamesTest::stepNamesInEnglish()
{
    static_cast<void>(ProgramLanguage::install(*qApp, ProgramLanguage::English));
    QFETCH(QString, english);
    checkName(english, QStringLiteral("Undo "), QStringLiteral("Redo "));
}

// The layer's menu: its own entries as before, then the undo and redo entries with the name
// of the step they act on, and the history list with its key; both entries work.
void StepNamesTest::menuEntriesUndoAndRedo()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    user.loadPicture(pictureA);
    const Shot loaded = shot(access);
    user.pickAt(QPoint(30, 20));
    const Shot picked = shot(access);
    QUndoStack *stack = access.history()->stack();
    QCOMPARE(stack->count(), 2);

    MenuSeen seen = rightClickLayer(access, QStringLiteral("撤销 扣色"));
    QCOMPARE(seen.texts,
             QStringList({ "截取", "OSD截取开关", "删除", "撤销 扣色", "重做", "历史记录…" }));
    QCOMPARE(seen.enabled, QList<bool>({ true, true, true, true, false, true }));
    QCOMPARE(stack->index(), 1);
    compareShots(shot(access), loaded);

    seen = rightClickLayer(access, QStringLiteral("重做 扣色"));
    QCOMPARE(
        seen.texts,
        QStringList({ "截取", "OSD截取开关", "删除", "撤销 载入图片", "重做 扣色", "历史记录…" }));
    QCOMPARE(seen.enabled, QList<bool>({ true, true, true, true, true, true }));
    QCOMPARE(stack->index(), 2);
    compareShots(shot(access), picked);

    // The history entry shows its key and opens the list.
    QCOMPARE(access.history()->historyEntry()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    rightClickLayer(access, QStringLiteral("历史记录…"));
    QTRY_VERIFY(access.history()->historyWindow()
                && access.history()->historyWindow()->isVisible());

    // A text layer keeps its own entries first as well; the menu's own entries go with it.
    user.sendText(QStringLiteral("Hi"));
    seen = rightClickLayer(access, QString());
    QCOMPARE(seen.texts, QStringList({ "载入", "删除", "撤销 文字", "重做", "历史记录…" }));
    QVERIFY(user.layer()->findChildren<QAction *>().isEmpty());
    QVERIFY(access.history()->undoEntry());
}

void StepNamesTest::menuEntriesWithNothingToUndo()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    user.loadPicture(pictureA);
    // As after an import: the history is empty.
    access.history()->clear();
    const MenuSeen seen = rightClickLayer(access, QString());
    QCOMPARE(seen.texts,
             QStringList({ "截取", "OSD截取开关", "删除", "撤销", "重做", "历史记录…" }));
    QCOMPARE(seen.enabled, QList<bool>({ true, true, true, false, false, true }));
    QVERIFY(user.layer());
}

// Ctrl+H opens the list; a click on a step goes back to it, a click on a later one forward.
void StepNamesTest::historyListGoesToClickedStep()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    const Shot empty = shot(access);
    user.loadPicture(pictureA);
    const Shot loaded = shot(access);
    user.pickAt(QPoint(30, 20));
    const Shot picked = shot(access);
    user.typeX(37);
    const Shot moved = shot(access);
    QUndoStack *stack = access.history()->stack();
    QCOMPARE(stack->count(), 3);

    user.pressOnCanvas(Qt::Key_H, Qt::ControlModifier);
    QTRY_VERIFY(access.history()->historyWindow()
                && access.history()->historyWindow()->isVisible());
    HistoryView *list = access.history()->historyWindow()->view();
    QStringList rows;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        rows << list->model()->index(row, 0).data().toString();
    QCOMPARE(rows, QStringList({ "原始状态", "载入图片", "扣色", "移动" }));
    QCOMPARE(list->currentIndex().row(), 3);

    const struct {
        int row;
        const Shot &expected;
    } clicks[] = { { 1, loaded }, { 3, moved }, { 2, picked }, { 0, empty }, { 3, moved } };
    for (const auto &click : clicks) {
        const QPoint at = list->visualRect(list->model()->index(click.row, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(stack->index(), click.row);
        QCOMPARE(list->currentIndex().row(), click.row);
        compareShots(shot(access), click.expected);
    }

    // The list's keys go step by step, or to either end, as well.
    const struct {
        Qt::Key key;
        int index;
        const Shot &expected;
    } keys[] = { { Qt::Key_Up, 2, picked },
                 { Qt::Key_Home, 0, empty },
                 { Qt::Key_Down, 1, loaded },
                 { Qt::Key_End, 3, moved } };
    for (const auto &press : keys) {
        QTest::keyClick(list, press.key);
        QCOMPARE(stack->index(), press.index);
        compareShots(shot(access), press.expected);
    }

    // Steps made after going back replace the ones undone, in the list as well.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(1, 0)).center());
    user.chooseFillColour(QColor(10, 200, 30));
    QCOMPARE(list->model()->rowCount(), 3);
    QCOMPARE(list->model()->index(2, 0).data().toString(), QStringLiteral("填充色"));
}

// Beyond the pixel budget the oldest steps go and the rest move into fresh steps: they keep
// their names.
void StepNamesTest::namesOutliveDroppedSteps()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    // A replaced layer of this size keeps about 27 MiB (its image; packed pixels are made
    // only when read).
    const QSize big(3000, 2400);
    const int loads
        = int(HistoryLimits::imageByteBudget / (qint64(big.width()) * big.height() * 4)) + 2;
    for (int i = 0; i < loads; ++i) {
        QImage image(big, QImage::Format_RGB32);
        image.fill(qRgb(i * 20, 0, 255 - i * 20));
        const QString path = dir.filePath(QString("big%1.png").arg(i));
        QVERIFY(image.save(path));
        user.loadPicture(path);
        user.typeX(10 + i);
    }
    QUndoStack *stack = access.history()->stack();
    QVERIFY(stack->count() < 2 * loads);
    for (int i = 0; i < stack->count(); ++i) {
        const bool move = (stack->count() - 1 - i) % 2 == 0;
        QCOMPARE(stack->text(i), move ? QStringLiteral("移动") : QStringLiteral("载入图片"));
    }
    QCOMPARE(access.history()->undoEntry()->text(), QStringLiteral("撤销 移动"));
}

void StepNamesTest::changeNotCommittedPushesNothing_data()
{
    QTest::addColumn<bool>("commit");
    QTest::addColumn<QString>("name");
    QTest::newRow("committed, the kind's name") << true << QString();
    QTest::newRow("committed, a name of its own") << true << QStringLiteral("拖动");
    QTest::newRow("not committed") << false << QString();
}

void StepNamesTest::changeNotCommittedPushesNothing()
{
    QFETCH(bool, commit);
    QFETCH(QString, name);
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    user.loadPicture(pictureA);
    QUndoStack *stack = access.history()->stack();
    QCOMPARE(stack->count(), 1);

    {
        LayerChange change(access.history(), LayerChange::Kind::Position, -1, name);
        QCOMPARE(change.name(), name.isEmpty() ? QStringLiteral("移动") : name);
        user.layer()->setPos(25, 15);
        if (commit)
            change.commit();
    }
    // Nothing is put back either way: the change is the caller's.
    QCOMPARE(user.layer()->pos(), QPointF(25, 15));
    QCOMPARE(stack->count(), commit ? 2 : 1);
    if (commit)
        QCOMPARE(stack->undoText(), name.isEmpty() ? QStringLiteral("移动") : name);

    // The change is closed: the next one records.
    user.typeX(37);
    QCOMPARE(stack->count(), commit ? 3 : 2);
    user.undo();
    QCOMPARE(user.layer()->pos(), QPointF(25, 15));
}

QTEST_MAIN(StepNamesTest)
#include "tst_stepnames.moc"
