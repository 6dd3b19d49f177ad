// Undo and redo of every change a user makes: after undo the window is exactly as before
// the change (canvases, layers' records, unkeyed images, the colour-key panel), after redo
// exactly as after it.
#include "exchange/pixelpacking.h"
#include "exchange/projectexchange.h"
#include "undofixture.h"

#include "resources/resources.h"

#include "control.h"
#include "datamode.h"
#include "texteditor/exporttextimage.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <functional>

using namespace UndoFixture;

using Action = std::function<void(User &)>;
Q_DECLARE_METATYPE(Action)

class UndoHistoryTest : public QObject, private StartingPictures {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void undoRedoRestores_data();
    void undoRedoRestores();
    void mixedSequence();
    void dragAndKeyRunsAreOneStepEach();
    void exportAfterUndoSavesWhatIsShown();
    void exportAfterUndoSavesPackedPixels_data();
    void exportAfterUndoSavesPackedPixels();
    void keysInactiveInTextEditor();
    void typedValuesAreStepsOfTheirOwn();
    void undoFromPanelFields_data();
    void undoFromPanelFields();
    void importClearsHistory();
    void keyFlagFollowsCheckBox();
    void keyedCountFollowsUndo();
    void cropKeepsTheKey();
    void restoredTabTakesAFreeNumber();
};

void UndoHistoryTest::initTestCase()
{
    initLayerdeskResources();
    QVERIFY(writePictures());
}

void UndoHistoryTest::cleanup()
{
    DataMode::getInstance()->clearDataModel();
}

void UndoHistoryTest::undoRedoRestores_data()
{
    QTest::addColumn<Action>("action");
    QTest::newRow("new picture") << Action([this](User &u) { u.loadPicture(pictureC); });
    QTest::newRow("new text") << Action([](User &u) { u.sendText(QStringLiteral("Hi")); });
    QTest::newRow("slider drag") << Action([](User &u) { u.dragHandle(1, false, { 20, 60, 90 }); });
    QTest::newRow("arrow-key run")
        << Action([](User &u) { u.arrowKeys(2, true, Qt::Key_Left, 4); });
    QTest::newRow("pick") << Action([](User &u) { u.pickAt(QPoint(30, 20)); });
    QTest::newRow("fill colour") << Action(
        [](User &u) { u.chooseFillColour(QColor(10, 200, 30)); });
    QTest::newRow("key reset") << Action([](User &u) { u.resetKey(); });
    QTest::newRow("key enable ticked") << Action([](User &u) { u.toggleKeyEnable(); });
    // The layer is cropped and keyed already: a crop of another width.
    QTest::newRow("crop accepted") << Action([](User &u) { u.crop(80); });
    QTest::newRow("crop switch") << Action(
        [](User &u) { u.chooseFromMenu(QStringLiteral("OSD截取开关")); });
    QTest::newRow("delete layer") << Action(
        [](User &u) { u.chooseFromMenu(QStringLiteral("删除")); });
    QTest::newRow("tab removal") << Action([](User &u) { u.closeTab(0); });
    QTest::newRow("remove all tabs") << Action([](User &u) { u.removeAllTabs(); });
    QTest::newRow("position typed") << Action([](User &u) { u.typeX(37); });
    QTest::newRow("nudge run") << Action([](User &u) {
        for (int i = 0; i < 3; ++i)
            u.pressOnCanvas(Qt::Key_Right, Qt::ShiftModifier);
        u.pressOnCanvas(Qt::Key_Down, Qt::NoModifier);
    });
}

void UndoHistoryTest::undoRedoRestores()
{
    QFETCH(Action, action);
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    prepare(user, access);
    const int steps = access.history()->stack()->count();

    const Shot before = shot(access);
    action(user);
    const Shot after = shot(access);
    QCOMPARE(access.history()->stack()->count(), steps + 1);
    QVERIFY(!(after.canvases == before.canvases && after.layers == before.layers
              && after.panel == before.panel && after.titles == before.titles));

    user.undo();
    compareShots(shot(access), before);
    user.redo();
    compareShots(shot(access), after);
    user.undo();
    user.redoShiftZ();
    compareShots(shot(access), after);
}

void UndoHistoryTest::mixedSequence()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    user.loadPicture(pictureA);
    const Shot loaded = shot(access);
    user.pickAt(QPoint(12, 8));
    const Shot picked = shot(access);
    user.crop();
    user.chooseFromMenu(QStringLiteral("OSD截取开关"));
    const Shot cropped = shot(access);
    user.dragHandle(0, false, { 40 });
    const Shot keyed = shot(access);

    user.undo();
    user.undo();
    const Shot accepted = shot(access);
    user.undo();
    compareShots(shot(access), picked);
    user.redo();
    compareShots(shot(access), accepted);
    user.redo();
    compareShots(shot(access), cropped);
    user.redo();
    compareShots(shot(access), keyed);
    for (int i = 0; i < 4; ++i)
        user.undo();
    compareShots(shot(access), loaded);
    QVERIFY(access.history()->stack()->canUndo());
    // A new change drops what could be redone.
    user.chooseFillColour(Qt::red);
    QVERIFY(!access.history()->stack()->canRedo());
}

void UndoHistoryTest::dragAndKeyRunsAreOneStepEach()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    user.loadPicture(pictureA);
    QUndoStack *stack = access.history()->stack();
    const int start = stack->count();

    user.dragHandle(0, true, { 240, 200, 170, 120 });
    QCOMPARE(stack->count(), start + 1);
    const int dragged = access.slider(0)->maxValue();
    QVERIFY(dragged < 130);
    user.arrowKeys(0, true, Qt::Key_Right, 3);
    QCOMPARE(stack->count(), start + 2);
    QCOMPARE(access.slider(0)->maxValue(), dragged + 3);
    user.arrowKeys(1, false, Qt::Key_Right, 2);
    QCOMPARE(stack->count(), start + 3);
    QCOMPARE(access.slider(1)->minValue(), 2);
    // A second drag on the same slider is a step of its own.
    user.dragHandle(0, true, { 100 });
    QCOMPARE(stack->count(), start + 4);

    user.undo();
    QCOMPARE(access.slider(0)->maxValue(), dragged + 3);
    user.undo();
    QCOMPARE(access.slider(1)->minValue(), 0);
    user.undo();
    QCOMPARE(access.slider(0)->maxValue(), dragged);
    user.undo();
    QCOMPARE(access.slider(0)->maxValue(), 255);
    QCOMPARE(access.maxLabel(0)->text(), QStringLiteral("255"));
}

void UndoHistoryTest::exportAfterUndoSavesWhatIsShown()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    user.loadPicture(pictureA);
    user.pickAt(QPoint(5, 5));
    user.crop();
    user.chooseFromMenu(QStringLiteral("OSD截取开关"));
    user.undo();
    user.undo();
    // The record is that of the keyed, uncropped layer on the canvas.
    const OSDItem *item = user.layer();
    const VideoControlOSD *record = item->osdRecord();
    QCOMPARE(record->size(), item->pixmap().size());
    QCOMPARE(*record->PImageValue(), item->pixmap().toImage());
    QCOMPARE(record->CutImageSize(), QRect());
    QVERIFY(!item->isCutEnabled());
    access.collectLayerRecords();
    QCOMPARE(DataMode::getInstance()->getOSDInfos(),
             QList<VideoControlOSD *>({ item->osdRecord() }));
}

void UndoHistoryTest::exportAfterUndoSavesPackedPixels_data()
{
    QTest::addColumn<Action>("action");
    QTest::newRow("as keyed") << Action([](User &) {});
    QTest::newRow("slider drag undone") << Action([](User &u) {
        u.dragHandle(1, false, { 20, 60, 90 });
        u.undo();
    });
    QTest::newRow("slider drag redone") << Action([](User &u) {
        u.dragHandle(1, false, { 20, 60, 90 });
        u.undo();
        u.redo();
    });
    QTest::newRow("key reset undone") << Action([](User &u) {
        u.resetKey();
        u.undo();
    });
    QTest::newRow("crop redone") << Action([](User &u) {
        u.crop(80);
        u.undo();
        u.redo();
    });
    // The keyed layer leaves the canvas and comes back from the history's packed form.
    QTest::newRow("layer deleted, undone") << Action([](User &u) {
        u.chooseFromMenu(QStringLiteral("删除"));
        u.undo();
    });
    QTest::newRow("picture replaced, undone") << Action([this](User &u) {
        u.loadPicture(pictureC);
        u.undo();
    });
    QTest::newRow("picture replaced, redone") << Action([this](User &u) {
        u.loadPicture(pictureC);
        u.undo();
        u.redo();
    });
    QTest::newRow("tab removal undone") << Action([](User &u) {
        u.closeTab(0);
        u.undo();
    });
    QTest::newRow("remove all tabs undone") << Action([](User &u) {
        u.removeAllTabs();
        u.undo();
    });
}

// Whatever the history did to a keyed layer, an export saves the packed pixels of the image
// the layer shows whole (blue, green, red of every pixel), and afterwards the records hold
// their images only again.
void UndoHistoryTest::exportAfterUndoSavesPackedPixels()
{
    QFETCH(Action, action);
    const QString project = dir.filePath(QStringLiteral("undone.pic"));
    QList<QByteArray> expected;
    {
        LayerDesk desk;
        LayerDeskTestAccess access(desk);
        User user(access);
        prepare(user, access);
        action(user);
        QList<const VideoControlOSD *> records;
        for (int i = 0; i < access.tabs()->count(); ++i) {
            for (const OSDItem *item : access.items(i)) {
                int completion = 0;
                expected << packPixels(item->loadedImage(), &completion);
                QCOMPARE(completion, item->loadedImage().width());
                records << item->osdRecord();
            }
        }
        QCOMPARE(expected.size(), 2);
        access.collectLayerRecords();
        QVERIFY(ProjectExchange::save(project).saved);
        for (const VideoControlOSD *record : records)
            QVERIFY(record->image().isEmpty());
        DataMode::getInstance()->clearDataModel();
    }
    DataMode *model = DataMode::getInstance();
    QVERIFY(Control::getInstance()->loadOSDfile(project));
    const QList<VideoControlOSD *> loaded = model->getOSDInfos();
    QList<QByteArray> saved;
    for (const VideoControlOSD *record : loaded)
        saved << record->image();
    qDeleteAll(loaded);
    qDeleteAll(model->getSourcedatList());
    model->clearDataModel();
    QCOMPARE(saved, expected);
}

void UndoHistoryTest::keysInactiveInTextEditor()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    user.loadPicture(pictureA);
    QMetaObject::invokeMethod(&desk, "slot_textButten");
    ExportTextImage *editor = access.textEditor();
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    auto *edit = editor->findChild<QPlainTextEdit *>();
    QVERIFY(edit);
    editor->activateWindow();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(access.history()->stack()->index(), access.history()->stack()->count());
    QVERIFY(user.layer());
    editor->close();
    desk.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&desk));
    user.undo();
    QVERIFY(!user.layer());
}

// Each value typed into X or Y is one step, apart from the one before and from the nudges
// after it; Return hands the keyboard back to the canvas.
void UndoHistoryTest::typedValuesAreStepsOfTheirOwn()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    user.loadPicture(pictureA);
    QUndoStack *stack = access.history()->stack();
    const int start = stack->count();

    user.typeX(37);
    QCOMPARE(QApplication::focusWidget(), access.currentView());
    // The arrow keys now go to the canvas: a run of nudges, one step.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(user.layer()->pos(), QPointF(39, 0));
    user.typeX(50);
    user.typeX(60);
    QCOMPARE(stack->count(), start + 4);

    const QList<qreal> back { 50, 39, 37, 0 };
    for (qreal x : back) {
        user.undo();
        QCOMPARE(user.layer()->pos().x(), x);
        QCOMPARE(access.positionXSpin()->value(), int(x));
    }
}

void UndoHistoryTest::undoFromPanelFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed"); // typed into the field, not confirmed, before the keys
    QTest::addColumn<bool>("historyUndone");

    QTest::newRow("X") << "X" << QString() << true;
    QTest::newRow("Y") << "Y" << QString() << true;
    QTest::newRow("tolerance") << "tolerance" << QString() << true;
    // While a value is being typed, the keys undo the typing, not the history.
    QTest::newRow("X while typing") << "X"
                                    << "5" << false;
    QTest::newRow("tolerance while typing") << "tolerance"
                                            << "9" << false;
}

// Ctrl+Z and Ctrl+Y work with the focus in a field of the panel.
void UndoHistoryTest::undoFromPanelFields()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, historyUndone);

    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    user.loadPicture(pictureA);
    user.typeX(37);
    QUndoStack *stack = access.history()->stack();
    const int index = stack->index();

    SpinBoxEx *spin = field == QLatin1String("X") ? access.positionXSpin()
        : field == QLatin1String("Y")             ? access.positionYSpin()
                                                  : access.toleranceSpin();
    const QString shown = spin->text();
    user.activate();
    QTest::mouseClick(spin, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), spin);
    if (!typed.isEmpty()) {
        spin->selectAll();
        QTest::keyClicks(spin, typed);
        QCOMPARE(spin->text(), typed);
    }
    QTest::keyClick(spin, Qt::Key_Z, Qt::ControlModifier);
    if (historyUndone) {
        QCOMPARE(stack->index(), index - 1);
        QCOMPARE(user.layer()->pos(), QPointF(0, 0));
        QTest::keyClick(spin, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(stack->index(), index);
        QCOMPARE(user.layer()->pos(), QPointF(37, 0));
    } else {
        QCOMPARE(stack->index(), index);
        QCOMPARE(spin->text(), shown);
        QCOMPARE(user.layer()->pos(), QPointF(37, 0));
    }
}

void UndoHistoryTest::importClearsHistory()
{
    const QString project = dir.filePath("one.pic");
    {
        LayerDesk desk;
        LayerDeskTestAccess access(desk);
        User user(access);
        user.show();
        user.loadPicture(pictureB);
        access.collectLayerRecords();
        QVERIFY(ProjectExchange::save(project).saved);
    }
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    user.loadPicture(pictureA);
    user.pickAt(QPoint(1, 1));
    QVERIFY(access.compositionChanged());
    // Asked first, as the composition changed; "是" imports.
    ModalDriver::clickInModal(QStringLiteral("yesButton"));
    access.importProject({ project });
    QVERIFY(!access.history()->stack()->canUndo());
    QVERIFY(!access.compositionChanged());
    const Shot imported = shot(access);
    user.undo();
    compareShots(shot(access), imported);
}

// Keyed with "扣色启用" off, then ticked: every keyed layer's record carries the key at once,
// and an export saves it; undo and redo of the box, and of a step after it, keep the records'
// flag equal to the box.
void UndoHistoryTest::keyFlagFollowsCheckBox()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    user.loadPicture(pictureA);
    user.pickAt(QPoint(4, 4));
    emit access.tabs()->notifyAddTable(0);
    user.loadPicture(pictureB);
    user.pickAt(QPoint(2, 6));
    emit access.tabs()->notifyAddTable(0);
    user.loadPicture(pictureC);
    const QList<OSDItem *> keyed = { access.items(0).value(0), access.items(1).value(0) };
    const OSDItem *unkeyed = access.items(2).value(0);
    QVERIFY(keyed.at(0) && keyed.at(1) && unkeyed);
    const auto flags = [&keyed]() {
        QList<bool> list;
        for (const OSDItem *item : keyed)
            list << item->osdRecord()->IsSelectColor();
        return list;
    };
    QCOMPARE(flags(), QList<bool>({ false, false }));

    user.toggleKeyEnable();
    QVERIFY(access.keyEnableCheck()->isChecked());
    QCOMPARE(flags(), QList<bool>({ true, true }));
    // A layer never keyed has no fill colour for the device to key.
    QVERIFY(!unkeyed->osdRecord()->IsSelectColor());
    access.collectLayerRecords();
    QCOMPARE(DataMode::getInstance()->getOSDInfos().value(0), keyed.at(0)->osdRecord());
    QVERIFY(DataMode::getInstance()->getOSDInfos().value(0)->IsSelectColor());

    access.tabs()->setCurrentIndex(0);
    user.chooseFillColour(QColor(10, 200, 30));
    user.undo();
    QVERIFY(access.keyEnableCheck()->isChecked());
    QCOMPARE(flags(), QList<bool>({ true, true }));
    user.undo();
    QVERIFY(!access.keyEnableCheck()->isChecked());
    QCOMPARE(flags(), QList<bool>({ false, false }));
    user.redo();
    QVERIFY(access.keyEnableCheck()->isChecked());
    QCOMPARE(flags(), QList<bool>({ true, true }));
    user.toggleKeyEnable();
    QCOMPARE(flags(), QList<bool>({ false, false }));
}

// "已扣除 ... 像素" always tells the keying of the layer shown: undo and redo of a pick, a reset
// and a load put back the count with the layer.
void UndoHistoryTest::keyedCountFollowsUndo()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    const auto count = [&access]() { return access.keyedCountText()->text(); };
    const QString none = QStringLiteral("--");
    user.loadPicture(pictureA);
    QCOMPARE(count(), none);
    user.pickAt(QPoint(7, 3));
    const QString picked = count();
    QVERIFY(picked != none);
    user.undo();
    QCOMPARE(count(), none);
    user.redo();
    QCOMPARE(count(), picked);
    user.resetKey();
    QCOMPARE(count(), none);
    user.undo();
    QCOMPARE(count(), picked);
    user.undo();
    QCOMPARE(count(), none);
    user.undo();
    QVERIFY(!user.layer());
    QCOMPARE(count(), none);
    user.redo();
    QVERIFY(user.layer());
    QCOMPARE(count(), none);
    user.redo();
    QCOMPARE(count(), picked);
}

// A keyed layer cropped: the crop shows keyed, its record carries the fill colour and the key
// flag, and the count is that of the crop; undo gives back the whole layer's count.
void UndoHistoryTest::cropKeepsTheKey()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    // Blue with a red band across the middle.
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(QColor(40, 100, 180));
    for (int y = 40; y < 60; ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(220, 30, 30));
    }
    const QString path = dir.filePath("band.png");
    QVERIFY(picture.save(path));
    user.loadPicture(path);
    user.toggleKeyEnable();
    const QImage unkeyed = user.layer()->loadedImage();
    const QPoint pixel(150, 110);
    const QRgb picked = unkeyed.pixel(pixel);
    user.pickAt(pixel);
    const QString whole = access.keyedCountText()->text();

    user.crop();
    OSDItem *item = user.layer();
    const QRect rect = item->osdRecord()->CutImageSize();
    QCOMPARE(rect, QRect(0, 0, 100, 100));
    QImage expected = unkeyed.copy(rect);
    int inCrop = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (expected.pixel(x, y) == picked) {
                expected.setPixel(x, y, qRgb(0, 0, 0));
                ++inCrop;
            }
        }
    }
    QVERIFY(inCrop > 0);
    QCOMPARE(item->currentImage().convertToFormat(QImage::Format_RGB32), expected);
    QCOMPARE(item->osdRecord()->selectColor(), QColor(0, 0, 0));
    QVERIFY(item->osdRecord()->IsSelectColor());
    QCOMPARE(access.keyedCountText()->text(),
             QStringLiteral("已扣除 %1 像素 (%2%)")
                 .arg(QLocale(QLocale::English).toString(inCrop))
                 .arg(QString::number(100.0 * inCrop / (100 * 100), 'f', 1)));
    QVERIFY(access.keyedCountText()->text() != whole);
    // The crop switch shows the whole layer again, and its count.
    user.chooseFromMenu(QStringLiteral("OSD截取开关"));
    QCOMPARE(access.keyedCountText()->text(), whole);
    user.undo();
    user.undo();
    QCOMPARE(access.keyedCountText()->text(), whole);
    QVERIFY(!user.layer()->isCutEnabled());
}

QTEST_MAIN(UndoHistoryTest)
// A tab removed, then a new tab that takes its number: undoing the removal brings the tab
// back under another number, so that no two tabs share one.
void UndoHistoryTest::restoredTabTakesAFreeNumber()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    prepare(user, access);
    const QString removed = access.tabs()->tabText(1);
    user.closeTab(1);
    emit access.tabs()->notifyAddTable(0);
    QCOMPARE(access.tabs()->tabText(access.tabs()->count() - 1), removed);

    user.undo();
    QStringList titles;
    for (int i = 0; i < access.tabs()->count(); ++i)
        titles << access.tabs()->tabText(i);
    QCOMPARE(titles.size(), 3);
    QCOMPARE(titles.removeDuplicates(), 0);
}

#include "tst_undohistory.moc"
