// Layer creation in the main window: pictures from the file dialog, text layers from the
// editor window, loading a text layer back, the crop switch and crop results, and the
// failures that must leave the current layer alone.
#include "layerdesktestaccess.h"
#include "modaldriver.h"
#include "picturefixtures.h"
#include "resources/resources.h"
#include "undo/undohistory.h"

#include "crop/osdimagecutdll.h"
#include "exchange/layerrecords.h"
#include "exchange/pixelpacking.h"
#include "sourcedata.h"
#include "videocontrolosd.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// The editor's controls, found by the names a user sees them under.
struct EditorControls {
    QPlainTextEdit *edit = nullptr;
    QFontComboBox *font = nullptr;
    QComboBox *size = nullptr;
    QComboBox *colour = nullptr;
    QToolButton *send = nullptr;

    // A null editor leaves the fields null, so complete() is false and the calling test stops at
    // its QVERIFY instead of dereferencing null. The same holds for a control that isn't found
    // under its object name.
    explicit EditorControls(ExportTextImage *editor)
    {
        if (!editor)
            return;
        // The text field is whichever page the tab widget shows at this moment, so an instance
        // describes the editor as it was when constructed. Build a new one after the editor has
        // been replaced.
        if (auto *tabs = editor->findChild<QTabWidget *>(QStringLiteral("tabWidget")))
            edit = qobject_cast<QPlainTextEdit *>(tabs->currentWidget());
        font = editor->findChild<QFontComboBox *>(QStringLiteral("comboFont"));
        size = editor->findChild<QComboBox *>(QStringLiteral("comboSize"));
        colour = editor->findChild<QComboBox *>(QStringLiteral("comboColor"));
        auto *exportAction = editor->findChild<QAction *>(QStringLiteral("actionExport"));
        // The send button has no name of its own to look up: it is the QToolButton a tool bar made
        // for actionExport. A bar without that action returns null, which the cast passes on, so
        // it leaves send as it is.
        for (QToolBar *bar : editor->findChildren<QToolBar *>()) {
            if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(exportAction)))
                send = button;
        }
    }
    bool complete() const { return edit && font && size && colour && send; }
};

// Opens the list's popup, moves to the entry and presses Return, as a user picks one.
void pickEntry(QComboBox *combo, int index)
{
    // Setting the view's current index only highlights the entry. It is the Return key in the open
    // popup that makes the combo box take it and emit its signals, as a user's choice would;
    // setCurrentIndex() on the combo box would skip that path.
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    view->setCurrentIndex(combo->model()->index(index, combo->modelColumn()));
    QTest::keyClick(view, Qt::Key_Return);
}

// Replaces the text of the size field and confirms it with Return.
void typeSize(QComboBox *combo, const QString &size)
{
    // The combo box must be editable, since lineEdit() is null otherwise. Selecting everything
    // first makes the typed digits replace the old size; without it they would be inserted beside
    // it.
    QLineEdit *edit = combo->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, size);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Runs the entry of the item's context menu that carries text.
bool chooseMenuEntry(OSDItem *item, const QString &text)
{
    // The caller owns the built menu. It has to outlive trigger(), because its actions may belong
    // to it, and it is deleted on either return. Each call builds a fresh menu, so entries reflect
    // the item's present state.
    std::unique_ptr<QMenu> menu(item->buildContextMenu());
    for (QAction *action : menu->actions()) {
        // The text must match in full, and the first match ends the search, so a single call
        // triggers at most one action.
        if (action->text() == text) {
            action->trigger();
            return true;
        }
    }
    return false;
}

// QImage's comparison treats images of different formats as unequal, even when they look the same.
// Both sides of a comparison therefore go through this conversion, which also takes differing
// alpha out of the result.
QImage asRgb32(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The tests build their own LayerDesk, so what they share is the temporary directory and the
// application-wide settings made in initTestCase(). Qt Test runs the private slots as tests, and a
// slot ending in _data supplies the rows for the test of the same name.
class LayerCreationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pictureReplacesLayer();
    void newLayerCannotBeDragged_data();
    void newLayerCannotBeDragged();
    void editorPlacement();
    void secondEditorDeletesFirst();
    void textLayerFromEditor();
    void loadingTextIntoEditor();
    void reloadedTextSendsIdentically();
    void cropResultFollowsSwitch();
    void cropDialogOkShowsCrop();
    void undecodableFileShowsError_data();
    void undecodableFileShowsError();
    void cancelledDialogChangesNothing();
    void scrollKeptAcrossVisits();

private:
    QString writePicture(const QString &name, const QSize &size, int seed);
    static OSDItem *onlyItem(const LayerDeskTestAccess &access);
    static void showDesk(LayerDesk &desk);
    static void loadPicture(const LayerDeskTestAccess &access, const QString &path);

    // Deleted with its contents when the test object goes. Tests write under different file names
    // here, since a file written by one test is still present when the next one runs.
    QTemporaryDir dir;
};

void LayerCreationTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // The tests drive the file dialog through its Qt widgets: they cast it to QFileDialog and
    // press its buttons. A native dialog would offer no such widgets.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    initLayerdeskResources();
}

// A picture whose pixels all differ, so that any shift or mix-up shows.
QString LayerCreationTest::writePicture(const QString &name, const QSize &size, int seed)
{
    // Format_RGB32 stores one 32-bit QRgb per pixel, which is what makes the cast of the scan line
    // below valid. Another format would need another way of writing.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // With seed 10, pixel (1, 2) becomes red 15, green 24, blue 13. Another seed shifts all
        // three channels, so two pictures differ even at equal coordinates.
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 5 + seed) & 0xff, (y * 7 + seed) & 0xff, (x + y + seed) & 0xff);
    }
    const QString path = dir.filePath(name);
    // PNG is lossless, so tests can compare pixels exactly after loading. A failed save gives an
    // empty path.
    return image.save(path, "PNG") ? path : QString();
}

OSDItem *LayerCreationTest::onlyItem(const LayerDeskTestAccess &access)
{
    // Looks at the current tab and returns null for no layer as well as for several. A QVERIFY on
    // the result thus also proves that a new layer replaced the old one rather than joining it.
    const QList<OSDItem *> items = access.items(access.tabs()->currentIndex());
    return items.size() == 1 ? items.first() : nullptr;
}

void LayerCreationTest::showDesk(LayerDesk &desk)
{
    desk.show();
    // Later steps click on the window and map positions to the screen, which needs a window that
    // is really on display.
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
}

// Presses "图片" and chooses path in the file dialog.
void LayerCreationTest::loadPicture(const LayerDeskTestAccess &access, const QString &path)
{
    // The order matters: the click returns only after the modal dialog has closed, so whatever
    // answers the dialog must be set up before it.
    ModalDriver::chooseFileInModal(path);
    QTest::mouseClick(access.pictureButton(), Qt::LeftButton);
}

void LayerCreationTest::pictureReplacesLayer()
{
    const QString first = writePicture(QStringLiteral("first.png"), QSize(6, 4), 10);
    const QString second = writePicture(QStringLiteral("second.png"), QSize(5, 3), 90);
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);

    loadPicture(access, first);
    OSDItem *old = onlyItem(access);
    QVERIFY(old);
    // Planted so that the check at the end can show that replacing the layer also drops the entry
    // under key 0.
    access.unkeyedImages().insert(0, QImage(6, 4, QImage::Format_RGB32));

    loadPicture(access, second);
    OSDItem *item = onlyItem(access);
    QVERIFY(item);
    QVERIFY(item != old);
    // The item has left the canvas but still exists, which is what allows this call on it. After
    // the history is cleared below, old may no longer be dereferenced.
    QVERIFY(!old->scene());
    // The replaced layer is kept for undo and freed once the history lets go of it.
    QPointer<OSDItem> gone(old);
    access.history()->clear();
    // Retried rather than checked once, so the test also passes when the item is freed from the
    // event loop.
    QTRY_VERIFY(gone.isNull());
    QVERIFY(!access.unkeyedImages().contains(0));

    const QImage expected(second);
    QVERIFY(item->isPicture());
    QCOMPARE(asRgb32(item->pixmap().toImage()), asRgb32(expected));
    QCOMPARE(asRgb32(item->loadedImage()), asRgb32(expected));
    VideoControlOSD *record = item->osdRecord();
    QVERIFY(record);
    QCOMPARE(record->size(), QSize(5, 3));
    // packPixels() needs somewhere to write this value; the test compares only the packed bytes.
    int completion = 0;
    QCOMPARE(LayerRecords::packedBytes(record), packPixels(expected, &completion));
    // Source data belongs to text layers, where it holds the text, font and colour for loading
    // back into the editor. A picture has none.
    QVERIFY(!item->sourceData());
}

void LayerCreationTest::newLayerCannotBeDragged_data()
{
    QTest::addColumn<bool>("makeMovable");
    QTest::addColumn<QPointF>("expected");
    QTest::newRow("layer as created stays") << false << QPointF(0, 0);
    // The same gesture on a movable item moves it: the drag really reaches the item.
    QTest::newRow("movable item follows") << true << QPointF(15, 10);
}

void LayerCreationTest::newLayerCannotBeDragged()
{
    QFETCH(bool, makeMovable);
    QFETCH(QPointF, expected);
    const QString path = writePicture(QStringLiteral("drag.png"), QSize(60, 40), 3);
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    loadPicture(access, path);
    OSDItem *item = onlyItem(access);
    QVERIFY(item);
    QCOMPARE(item->pos(), QPointF(0, 0));
    // Checked before the second row turns the flag on, so both rows confirm that a new layer
    // starts out not movable.
    QVERIFY(!(item->flags() & QGraphicsItem::ItemIsMovable));
    if (makeMovable)
        item->setFlag(QGraphicsItem::ItemIsMovable, true);

    QGraphicsView *view = access.view(0);
    QWidget *viewport = view->viewport();
    // The middle of the 60 by 40 picture, which lies at scene position (0, 0), so the press lands
    // on the item.
    const QPoint start = view->mapFromScene(QPointF(30, 20));
    const QPoint end = start + QPoint(15, 10);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
    for (int step = 1; step <= 5; ++step) {
        // The offset (15, 10) is split into five equal moves: (3, 2), (6, 4) and so on up to (15,
        // 10). The expected position equals this offset in screen pixels, so the test relies on
        // the canvas showing the scene at its natural size.
        const QPoint at = start + (end - start) * step / 5;
        // The held button must be given in the event's buttons, because a movable graphics item
        // follows the pointer only while the left button is reported as down. The button that
        // caused the event is NoButton, as for any move.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, end);
    QCOMPARE(item->pos(), expected);
}

void LayerCreationTest::editorPlacement()
{
    LayerDesk desk;
    showDesk(desk);
    // Away from the screen's origin, so that an editor placed by desk coordinates instead of
    // screen coordinates would fail the geometry check.
    desk.move(37, 41);
    // The offsets expected below hold for this size. Across, (850 - 600) / 2 = 125 centres the
    // editor; down, (620 - 350) / 2 = 135 would centre it, and the expected 155 is 20 lower.
    QCOMPARE(desk.size(), QSize(850, 620));
    LayerDeskTestAccess access(desk);

    QTest::mouseClick(access.textButton(), Qt::LeftButton);
    ExportTextImage *editor = access.textEditor();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->parentWidget(), &desk);
    QCOMPARE(editor->geometry(),
             QRect(desk.mapToGlobal(QPoint(0, 0)) + QPoint(125, 155), QSize(600, 350)));
    QVERIFY(editor->testAttribute(Qt::WA_ShowModal));
    // The mask strips the hint flags and leaves the window type, which has to be compared as a
    // whole because Qt's window types share bits.
    QCOMPARE(editor->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(editor->windowFlags() & Qt::WindowCloseButtonHint);

    // The largest text image is the layer area less 20 in width and 50 in height.
    EditorControls controls(editor);
    QVERIFY(controls.complete());
    // Forty lines of sixty wide letters are meant to overflow the layer area both ways, so the
    // image's size shows the limits and not the extent of the text. Setting the text at once
    // avoids some 2400 simulated key presses.
    QString longText;
    for (int line = 0; line < 40; ++line)
        longText += QString(60, QLatin1Char('W')) + QLatin1Char('\n');
    controls.edit->setPlainText(longText);
    QTest::mouseClick(controls.send, Qt::LeftButton);
    OSDItem *item = onlyItem(access);
    QVERIFY(item);
    QCOMPARE(item->loadedImage().size(), access.tabs()->size() - QSize(20, 50));
}

void LayerCreationTest::secondEditorDeletesFirst()
{
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    QTest::mouseClick(access.textButton(), Qt::LeftButton);
    QPointer<ExportTextImage> first = access.textEditor();
    QVERIFY(first);
    // The first window is closed (hidden) before the next opening, as the user must do.
    first->close();
    QTest::mouseClick(access.textButton(), Qt::LeftButton);
    // The pointer turns null only when the window is deleted. Closing left it hidden, so this
    // shows that opening the second editor is what removes the first.
    QVERIFY(first.isNull());
    QVERIFY(access.textEditor());
    // The editor is a child of the main window, so an undeleted one would still be counted here
    // even while hidden.
    QCOMPARE(desk.findChildren<ExportTextImage *>().size(), 1);
}

void LayerCreationTest::textLayerFromEditor()
{
    const QString path = writePicture(QStringLiteral("under.png"), QSize(8, 8), 40);
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    loadPicture(access, path);
    OSDItem *picture = onlyItem(access);
    QVERIFY(picture);

    QTest::mouseClick(access.textButton(), Qt::LeftButton);
    EditorControls controls(access.textEditor());
    QVERIFY(controls.complete());
    QTest::keyClicks(controls.edit, QStringLiteral("AB"));
    // Return in the text field starts a new line, which the layer's source must give back as the
    // newline in "AB\nCD".
    QTest::keyClick(controls.edit, Qt::Key_Return);
    QTest::keyClicks(controls.edit, QStringLiteral("CD"));
    // The colour list follows the order of QColor::colorNames(), so a name's position there is
    // also its row in the list.
    pickEntry(controls.colour, QColor::colorNames().indexOf(QStringLiteral("red")));
    typeSize(controls.size, QStringLiteral("30"));
    QTest::mouseClick(controls.send, Qt::LeftButton);

    OSDItem *item = onlyItem(access);
    QVERIFY(item);
    QVERIFY(item != picture);
    QVERIFY(!item->isPicture());
    QCOMPARE(item->pos(), QPointF(0, 0));
    QVERIFY(!(item->flags() & QGraphicsItem::ItemIsMovable));
    const QImage image = item->loadedImage();
    QVERIFY(!image.isNull());
    QCOMPARE(asRgb32(item->pixmap().toImage()), asRgb32(image));
    // The background is the inverse of the text colour: red text (255, 0, 0) gives (0, 255, 255).
    // The corner pixel lies outside the letters and shows it, and the record must carry the same
    // three values.
    QCOMPARE(image.pixel(0, 0), qRgb(0, 255, 255));

    VideoControlOSD *record = item->osdRecord();
    QVERIFY(record);
    QCOMPARE(record->size(), image.size());
    QCOMPARE(record->red(), 0);
    QCOMPARE(record->green(), 255);
    QCOMPARE(record->blue(), 255);
    QVERIFY(!record->IsEnableCutImage());

    SourceData *source = item->sourceData();
    QVERIFY(source);
    QCOMPARE(source->getContent(), QStringLiteral("AB\nCD"));
    QCOMPARE(source->getTextColor(), QColor(255, 0, 0));
    // The size typed into the field arrives as a point size, not a pixel size.
    QCOMPARE(source->getTextFont().pointSize(), 30);
    QCOMPARE(source->getTextFont().family(), controls.font->currentText());
    // The editor stays open for further sends.
    QVERIFY(access.textEditor()->isVisible());
}

void LayerCreationTest::loadingTextIntoEditor()
{
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    QTest::mouseClick(access.textButton(), Qt::LeftButton);
    QPointer<ExportTextImage> first = access.textEditor();
    EditorControls controls(first);
    QVERIFY(controls.complete());
    QTest::keyClicks(controls.edit, QStringLiteral("Hello"));
    // Moves on to the next font, wrapping to the first after the last, so that the family restored
    // later is normally not the one the editor starts with. With a single installed font the
    // choice stays the same.
    pickEntry(controls.font, (controls.font->currentIndex() + 1) % controls.font->count());
    pickEntry(controls.colour, QColor::colorNames().indexOf(QStringLiteral("blue")));
    typeSize(controls.size, QStringLiteral("36"));
    QTest::mouseClick(controls.send, Qt::LeftButton);
    OSDItem *sent = onlyItem(access);
    QVERIFY(sent && sent->sourceData());
    // Taken from the layer that was sent, so the reloaded editor is compared with what was stored
    // and not with what its list happened to show.
    const QString family = sent->sourceData()->getTextFont().family();
    first->close();

    QVERIFY(chooseMenuEntry(sent, QStringLiteral("载入")));
    // Loading back opens a new editor and deletes the old one, so the controls collected from the
    // first window are dangling from here on and are collected again.
    QVERIFY(first.isNull());
    EditorControls loaded(access.textEditor());
    QVERIFY(loaded.complete());
    QVERIFY(loaded.edit->isVisible());
    QCOMPARE(loaded.edit->toPlainText(), QStringLiteral("Hello"));
    QCOMPARE(loaded.font->currentFont().family(), family);

    // Without this the typed text would go in wherever the new editor's cursor stands, and the
    // expected "Hello again" depends on it being appended.
    loaded.edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(loaded.edit, QStringLiteral(" again"));
    QTest::mouseClick(loaded.send, Qt::LeftButton);
    OSDItem *resent = onlyItem(access);
    QVERIFY(resent && resent != sent);
    // The replaced layer is off the canvas but can still be asked for its scene, as the undo
    // history keeps it.
    QVERIFY(!sent->scene());
    SourceData *source = resent->sourceData();
    QVERIFY(source);
    QCOMPARE(source->getContent(), QStringLiteral("Hello again"));
    QCOMPARE(source->getTextColor(), QColor(0, 0, 255));
    QCOMPARE(source->getTextFont().pointSize(), 36);
    QCOMPARE(source->getTextFont().family(), family);
    // Blue text (0, 0, 255) gives the inverse background (255, 255, 0), so the record's red is 255
    // and its blue 0.
    QCOMPARE(resent->osdRecord()->red(), 255);
    QCOMPARE(resent->osdRecord()->blue(), 0);
}

void LayerCreationTest::cropResultFollowsSwitch()
{
    const QString path = writePicture(QStringLiteral("crop.png"), QSize(6, 5), 20);
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    loadPicture(access, path);
    OSDItem *item = onlyItem(access);
    QVERIFY(item);
    const QImage full = asRgb32(item->loadedImage());
    // Columns 1 to 3 and rows 1 to 2 of the 6 by 5 picture. The rectangle touches no edge and
    // isn't square, so a shifted or transposed crop would differ.
    const QRect rect(1, 1, 3, 2);
    const QImage cropped = full.copy(rect);
    VideoControlOSD *before = item->osdRecord();

    // What the crop dialog hands the item when the user accepts a selection: the crop
    // switch turns on, the canvas shows the crop and the new record carries the switch.
    item->slot_applyCutImage(cropped, rect);
    QVERIFY(item->isCutEnabled());
    QVERIFY(access.showCutImage());
    QCOMPARE(asRgb32(item->pixmap().toImage()), cropped);
    QVERIFY(item->osdRecord() != before);
    QCOMPARE(item->osdRecord()->CutImageSize(), rect);
    // The record keeps the size of the whole picture; the crop is described by its rectangle
    // alone. That is what lets the switch go back to the full picture below.
    QCOMPARE(item->osdRecord()->size(), full.size());
    QVERIFY(item->osdRecord()->IsCanEnableCut());
    QVERIFY(item->osdRecord()->IsEnableCutImage());
    QCOMPARE(asRgb32(item->cutImage()), cropped);
    std::unique_ptr<QMenu> menu(item->buildContextMenu());
    // The second menu entry shows an icon while the crop is on. The check goes by position, so a
    // new entry placed before it would need another index.
    QVERIFY(!menu->actions().at(1)->icon().isNull());

    // The switch then toggles between the full picture and the crop.
    QVERIFY(chooseMenuEntry(item, QStringLiteral("OSD截取开关")));
    // Both the canvas-wide state and the shown pixmap are checked after each switch, as one could
    // change without the other.
    QVERIFY(!access.showCutImage());
    QCOMPARE(asRgb32(item->pixmap().toImage()), full);
    QVERIFY(chooseMenuEntry(item, QStringLiteral("OSD截取开关")));
    QVERIFY(access.showCutImage());
    QCOMPARE(asRgb32(item->pixmap().toImage()), cropped);
}

// The user's own text, font and alignment come back with "载入"; sending them unchanged
// gives the same layer, pixel for pixel.
void LayerCreationTest::reloadedTextSendsIdentically()
{
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    QTest::mouseClick(access.textButton(), Qt::LeftButton);
    QPointer<ExportTextImage> first = access.textEditor();
    EditorControls controls(first);
    QVERIFY(controls.complete());
    const QString typed
        = QStringLiteral("The quick brown fox jumps over the lazy dog again and again");
    QTest::keyClicks(controls.edit, typed);
    // trigger() toggles a checkable action, so this turns the styles on only because a newly
    // opened editor starts with them off.
    for (const char *name :
         { "actionTextBold", "actionTextItalic", "actionTextUnderline", "actionAlignCenter" })
        first->findChild<QAction *>(QLatin1String(name))->trigger();
    pickEntry(controls.colour, QColor::colorNames().indexOf(QStringLiteral("blue")));
    typeSize(controls.size, QStringLiteral("36"));
    QTest::mouseClick(controls.send, Qt::LeftButton);
    OSDItem *sent = onlyItem(access);
    QVERIFY(sent && sent->sourceData());
    // Wider than the layer area: the image holds several lines, the source the typed text.
    QCOMPARE(sent->loadedImage().width(), access.tabs()->width() - 20);
    // The lines in the image come from wrapping. The stored text must not contain those breaks, or
    // the reloaded text would break in fixed places when sent again.
    QCOMPARE(sent->sourceData()->getContent(), typed);
    QCOMPARE(sent->sourceData()->getTextAlignment(), int(Qt::AlignHCenter));
    // Image and font are copied before the reload, so the later comparison doesn't depend on the
    // first layer after it has been replaced.
    const QImage image = asRgb32(sent->loadedImage());
    const QFont font = sent->sourceData()->getTextFont();
    first->close();

    QVERIFY(chooseMenuEntry(sent, QStringLiteral("载入")));
    ExportTextImage *loaded = access.textEditor();
    EditorControls again(loaded);
    QVERIFY(again.complete());
    QCOMPARE(again.edit->toPlainText(), typed);
    QCOMPARE(again.size->currentText(), QStringLiteral("36"));
    for (const char *name :
         { "actionTextBold", "actionTextItalic", "actionTextUnderline", "actionAlignCenter" })
        QVERIFY2(loaded->findChild<QAction *>(QLatin1String(name))->isChecked(), name);
    // Alignments exclude one another, so restoring the centred one must also leave the left one
    // unchecked.
    QVERIFY(!loaded->findChild<QAction *>(QStringLiteral("actionAlignLeft"))->isChecked());
    QCOMPARE(again.colour->currentIndex(), QColor::colorNames().indexOf(QStringLiteral("blue")));

    QTest::mouseClick(again.send, Qt::LeftButton);
    OSDItem *resent = onlyItem(access);
    QVERIFY(resent && resent != sent);
    QCOMPARE(asRgb32(resent->loadedImage()), image);
    QCOMPARE(resent->sourceData()->getContent(), typed);
    QCOMPARE(resent->sourceData()->getTextFont(), font);
    QCOMPARE(resent->sourceData()->getTextColor(), QColor(0, 0, 255));
}

// "截取", keys on the picture with a 16:9 lock, OK: the canvas shows exactly that crop.
void LayerCreationTest::cropDialogOkShowsCrop()
{
    const QString path = writePicture(QStringLiteral("tocrop.png"), QSize(300, 200), 5);
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    loadPicture(access, path);
    OSDItem *item = onlyItem(access);
    QVERIFY(item);
    const QImage full = asRgb32(item->loadedImage());
    VideoControlOSD *before = item->osdRecord();

    QVERIFY(chooseMenuEntry(item, QStringLiteral("截取")));
    OSDImageCutDLL *dialog = nullptr;
    // The crop dialog is a window of its own, so it is searched for among the application's
    // top-level widgets. Hidden instances are passed over, and dialog stays null if none is
    // visible.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *crop = qobject_cast<OSDImageCutDLL *>(window))
            dialog = crop->isVisible() ? crop : dialog;
    }
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *aspect = dialog->findChild<QComboBox *>(QStringLiteral("comboBox_aspect"));
    QVERIFY(aspect);
    // Chosen before the keys, so that the resize below is made under the 16:9 lock.
    pickEntry(aspect, aspect->findText(QStringLiteral("16:9")));
    // The picture has the keyboard focus from the dialog's opening.
    auto *picture = dialog->findChild<QWidget *>(QStringLiteral("scrollArea"));
    QTest::keyClick(picture, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(picture, Qt::Key_Down);
    QTest::keyClick(picture, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
    // The two moves put the corner at (10, 1), and the resize leaves a width of 124. The lock sets
    // the height: 124 * 9 / 16 = 69.75, rounded to 70. The selection ends at column 133 and row
    // 70, well inside the 300 by 200 picture, so no edge limits it.
    const QRect rect(10, 1, 124, 70);
    auto *ok = dialog->findChild<QAbstractButton *>(QStringLiteral("pushButton_ok"));
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());

    QVERIFY(item->isCutEnabled());
    QCOMPARE(asRgb32(item->pixmap().toImage()), full.copy(rect));
    QVERIFY(item->osdRecord() != before);
    QCOMPARE(item->osdRecord()->CutImageSize(), rect);
    QVERIFY(item->osdRecord()->IsEnableCutImage());
    std::unique_ptr<QMenu> menu(item->buildContextMenu());
    QVERIFY(!menu->actions().at(1)->icon().isNull());
}

void LayerCreationTest::undecodableFileShowsError_data()
{
    using namespace PictureFixtures;
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // A part of the message that must appear in the error box, so the rest of the wording can
    // change without breaking the test.
    QTest::addColumn<QString>("reason");
    QTest::newRow("no picture") << "broken.png" << QByteArray("this is no picture")
                                << QStringLiteral("不是 PNG、BMP 或 JPEG 图片");
    // 70 bytes announcing 3.6 GB of pixels: refused from the header, nothing decoded.
    QTest::newRow("PNG of 30000 x 30000")
        << "huge.png" << pngHeaderOnly(30000, 30000) << QStringLiteral("30000 × 30000");
    // Qt's decoders report success for these and fill the missing rows themselves.
    const QImage image = pattern(QSize(40, 30), 4);
    // The two truncated files below keep their beginning, so their headers still announce 40 by 30
    // pixels while data at the end is gone. The JPEG also loses its end marker.
    const QByteArray bmp = encoded(image, "BMP");
    const QByteArray jpeg = encoded(image, "JPEG");
    QTest::newRow("truncated BMP")
        << "cut.bmp" << bmp.left(bmp.size() - 200) << QStringLiteral("不完整");
    QTest::newRow("truncated JPEG")
        << "cut.jpg" << jpeg.left(jpeg.size() - 100) << QStringLiteral("不完整");
}

// The error box names the file and why; the current layer stays as it was.
void LayerCreationTest::undecodableFileShowsError()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString good = writePicture(QStringLiteral("kept.png"), QSize(4, 4), 60);
    const QString broken = dir.filePath(name);
    {
        // The inner scope closes the file, and so flushes it, before the main window reads it.
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    loadPicture(access, good);
    OSDItem *item = onlyItem(access);
    QVERIFY(item);
    // The record and the shown pixels are kept from before the failed load. Comparing the pointers
    // afterwards shows that nothing was rebuilt, even with equal content.
    VideoControlOSD *record = item->osdRecord();
    const QImage shown = item->pixmap().toImage();

    QString title;
    QString message;
    QString button;
    // Two modal windows follow each other within the single click below: the file dialog, then the
    // error box. The handler for the box is therefore set up from the callback of the first, since
    // the test itself gets no turn in between.
    ModalDriver::chooseFileInModal(broken, [&]() {
        ModalDriver::whenModal([&](QWidget *box) {
            title = box->windowTitle();
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("textLabel")))
                message = label->text();
            auto *ok = box->findChild<QAbstractButton *>(QStringLiteral("okButton"));
            // A box without the expected button is closed here, because the click that led to it
            // couldn't return while the box stayed open. The button text then remains empty and
            // fails the comparison below.
            if (!ok) {
                box->close();
                return;
            }
            button = ok->text();
            QTest::mouseClick(ok, Qt::LeftButton);
        });
    });
    QTest::mouseClick(access.pictureButton(), Qt::LeftButton);

    QCOMPARE(title, QStringLiteral("错误提示"));
    QVERIFY2(message.contains(name), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QCOMPARE(button, QStringLiteral("OK"));
    QCOMPARE(onlyItem(access), item);
    QCOMPARE(item->osdRecord(), record);
    QCOMPARE(item->pixmap().toImage(), shown);
}

void LayerCreationTest::cancelledDialogChangesNothing()
{
    const QString good = writePicture(QStringLiteral("stays.png"), QSize(3, 2), 70);
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    loadPicture(access, good);
    OSDItem *item = onlyItem(access);
    QVERIFY(item);
    VideoControlOSD *record = item->osdRecord();

    bool asked = false;
    ModalDriver::whenModal([&asked](QWidget *modal) {
        // Records that the modal window really was a file dialog. Without this the test would also
        // pass if the button opened nothing.
        asked = qobject_cast<QFileDialog *>(modal) != nullptr;
        ModalDriver::pressFileDialogButton(modal, QDialogButtonBox::Cancel);
    });
    QTest::mouseClick(access.pictureButton(), Qt::LeftButton);
    QVERIFY(asked);
    QCOMPARE(onlyItem(access), item);
    QCOMPARE(item->osdRecord(), record);
}

// The user scrolls a text layer's canvas with its scroll bars, reloads the layer into the
// editor and closes it, then visits another tab and comes back, again and again: the canvas
// stays where the user left it.
void LayerCreationTest::scrollKeptAcrossVisits()
{
    LayerDesk desk;
    showDesk(desk);
    LayerDeskTestAccess access(desk);
    QTest::mouseClick(access.textButton(), Qt::LeftButton);
    EditorControls controls(access.textEditor());
    QVERIFY(controls.complete());
    QTest::keyClicks(controls.edit, QStringLiteral("Hello"));
    QTest::mouseClick(controls.send, Qt::LeftButton);
    access.textEditor()->close();
    OSDItem *sent = onlyItem(access);
    QVERIFY(sent);

    QGraphicsView *view = access.view(0);
    // Vertical first, horizontal second: the saved values and the checks in the loop below use
    // these positions.
    QScrollBar *bars[] = { view->verticalScrollBar(), view->horizontalScrollBar() };
    for (QScrollBar *bar : bars) {
        // Two clicks into the bar's track past the handle: two page steps.
        const QPoint track = bar->orientation() == Qt::Vertical
            ? QPoint(bar->width() / 2, bar->height() - 30)
            : QPoint(bar->width() - 30, bar->height() / 2);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, track);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, track);
        // A bar still at 0 would prove nothing later, since a canvas that had lost its place would
        // also show 0.
        QVERIFY(bar->value() > 0);
    }
    const int vertical = bars[0]->value();
    const int horizontal = bars[1]->value();

    QVERIFY(chooseMenuEntry(sent, QStringLiteral("载入")));
    QTRY_VERIFY(access.textEditor() && access.textEditor()->isVisible());
    access.textEditor()->close();
    QTest::mouseClick(access.tabs()->addButton(), Qt::LeftButton);
    // The new tab's canvas starts at the top, so its position differs from the first tab's and a
    // mix-up between the two would show.
    QTRY_COMPARE(access.view(1)->verticalScrollBar()->value(), 0);

    QTabBar *tabBar = access.tabs()->tabBar();
    // Repeated visits catch a drift that adds up from switch to switch and might be missed after
    // one.
    for (int visit = 0; visit < 3; ++visit) {
        // The click goes to the native window handle, so Qt itself finds the widget under the
        // point, as for a real mouse. The tab's centre must therefore be given in the main
        // window's coordinates.
        QTest::mouseClick(desk.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          tabBar->mapTo(&desk, tabBar->tabRect(0).center()));
        QCOMPARE(access.tabs()->currentIndex(), 0);
        // Gives work that was put off until after the tab switch, such as a delayed layout or
        // scroll, time to run before the bars are read.
        QTest::qWait(20);
        QCOMPARE(bars[0]->value(), vertical);
        QCOMPARE(bars[1]->value(), horizontal);
        QTest::mouseClick(desk.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          tabBar->mapTo(&desk, tabBar->tabRect(1).center()));
        QCOMPARE(access.tabs()->currentIndex(), 1);
    }
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// moc code has to be included after it.
QTEST_MAIN(LayerCreationTest)
#include "tst_layercreation.moc"
