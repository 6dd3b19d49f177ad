#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include "colourkey/keysettings.h"
#include "colourkey/layerkeyer.h"
#include "colourkey/picksource.h"
#include "exchange/exportplace.h"
#include "composition/compositionhost.h"
#include "exchange/projectexchange.h"
#include "shell/recentprojects.h"
#include "undo/layerhost.h"

#include <bitset>
#include <memory>

class CanvasKeyNudge;
class CanvasMoveGesture;
class CheckBoxEx;
class QAction;
class CompositionWindow;
class CustomToolButton;
class DoubleSlider;
class ExportTextImage;
class FileDrop;
class LabelEx;
class OSDItem;
class PushButtonEx;
class QFrame;
class QGraphicsItem;
class QGraphicsScene;
class QGraphicsView;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class RecentProjectsButton;
class Shortcuts;
class SourceData;
class SpinBoxEx;
class StatusNote;
class TypedSpinBox;
class TableWidgetEx;
class UndoHistory;
class VideoControlOSD;

namespace Utils {
class FramelessHelper;
}

// The main window: a toolbar, one tab per OSD layer and the colour-key panel.
// The tab strip is the list of layers; every command works on the current tab.
// Every definition lives in app/shell, one file per group of slots; each slot hands the work
// to the widget-free classes of its subsystem's folder (the colour key's LayerKeyer, the
// exchange's ProjectExchange, the undo history) and shows their result.
class LayerDesk : public QDialog, private LayerHost, private CompositionHost {
    Q_OBJECT

public:
    explicit LayerDesk(QWidget *parent = nullptr);
    ~LayerDesk() override;

    // Opens files given by name (the command line, the desktop): project files are imported
    // together, as one import of the import command; each picture becomes a layer, in a new
    // tab when the current one has a layer already.
    void openFiles(const QStringList &files);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Esc and Enter do nothing to the main window (a dialog's Esc would close it, its Enter
    // would press a button); the dialogs it opens keep their keys.
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void slot_picturnButten();
    void slot_textButten();
    void on_exportTextImage(QImage *img, QColor color, QFont font, QString text);
    void on_removeTable(int);
    void slot_removeAllTable();
    void on_notifyAddTable(int index);
    void on_currentTableChanged(int);
    void slot_splitesetZero();
    void slot_updataAllslider();
    void slot_updateImgOfView(QImage, QRect);
    void slot_deleteItem();
    void slot_loadingText();
    void slot_createButten();
    void slot_inputButten();
    void slot_outputButten();
    void on_testNum(int);
    void slot_getIsDisPlayImg(bool);
    void slot_displayColorFormColorDialog();
    void slot_displayColorFormColorDialogBegin();
    void slot_displayColorFormColorDialogEnd();
    void slot_applyDataForDataModel();
    void slot_Resetbutton();
    void slot_setColorOfMouse(double x, double y, double PicX, double PicY);
    void slot_setColorR(int x, int y);
    void slot_setColorG(int x, int y);
    void slot_setColorB(int x, int y);
    void slot_itemHoverLeave();
    void slot_itemHoverEnter(QPointF);
    void slot_mouseClicked();
    void slot_compositionCleanChanged(bool clean);
    void slot_layerAboutToChange();
    void slot_setPickTolerance(int tolerance);
    void slot_setKeyPreview(bool on);
    // "扣色启用" changed by the user: the preview, the keyed records and a step of the history.
    void slot_keyEnableToggled(bool on);
    void slot_setLayerX(int x);
    void slot_setLayerY(int y);
    // Return or Enter in a field of the panel: the keyboard goes back to the canvas.
    void slot_returnToCanvas();
    // The current tab or its layer changed: the fields follow.
    void slot_currentLayerChanged();
    // The save key: the last export's file written again, or the export's dialog before the
    // first export.
    void slot_saveProject();
    // The delete key: the current tab removed after the question of its close button.
    void slot_removeCurrentTab();
    // An entry of the recent projects: imported, or named and forgotten when it is gone.
    void slot_openRecentProject(const QString &fileName);
    // The view of the whole composition (Ctrl+Shift+V), opened or brought to the front.
    void slot_showComposition();

private:
    // Which of the item's signals a new layer connects to the window.
    enum class LayerOrigin { Picture, Text, Project };

    // app/shell/layerdesk.cpp
    void buildUi();
    void createFirstTab();
    QGraphicsView *createLayerView(QGraphicsScene *scene, bool firstTab);
    // The widget that holds the pages of layerTabs (the window when there is none).
    QWidget *pageStack() const;
    QGraphicsView *currentView() const;
    QList<QGraphicsItem *> currentItems() const;
    static QList<OSDItem *> layerItems(const QGraphicsView *view);

    // app/shell/layerdesk_tabs.cpp
    void resetLayers();
    int takeLayerNumber();

    // app/shell/layerdesk_layers.cpp
    void connectLayerItem(OSDItem *item, LayerOrigin origin);
    void placeLayer(OSDItem *item);
    bool loadPictureLayer(const QString &fileName);
    // Makes the decoded picture of fileName the current layer; false (with the error box) when
    // it cannot be shown.
    bool placePictureLayer(const QString &fileName, const QImage &decoded);
    void showLayerAsSaved(OSDItem *item);
    void openTextEditor(bool loadCurrentText);
    // Takes an accepted crop result: crop switch on, a new crop record, the cut image shown.
    void acceptCrop(OSDItem *item, const QRect &rect);

    // app/shell/layerdesk_lifetime.cpp: what the window frees, and when
    void discardLayerItem(OSDItem *item);
    void discardSceneContent(QGraphicsScene *scene);
    void discardPage(QWidget *page);
    void replaceRecord(OSDItem *item, VideoControlOSD *record);
    void freeModelRecords();

    // app/shell/layerdesk_colourkey.cpp
    void buildPropertyPanel();
    void buildColorTip(QGraphicsView *view);
    void restoreUnkeyedLayer();
    qint64 keyImage(QImage &image);
    // Sets the three key ranges (sliders without their signals, numbers, members) and keys
    // the current layer; a pick uses it with the picked colour's ranges.
    void setKeyRanges(const QColor &low, const QColor &high);
    // Shows the ranges on the sliders and their numbers, without keying.
    void showKeyRanges(const QColor &low, const QColor &high);
    // Shows the last keying's count of the current tab's layer, or "--".
    void showKeyedCount();
    // The panel's settings, and the panel drawn from settings (its members and widgets, no
    // keying and no signals).
    KeySettings keySettings() const;
    void showKeySettings(const KeySettings &settings);
    // The crop rectangle a keying of the layer counts apart (null without one).
    QRect keyCropOf(const OSDItem *item) const;
    // Gives the layer a keying's (or a reset's) image, counts and record fields.
    void showKeyResult(OSDItem *item, const LayerKeyer::Result &result);
    // What a pick on the layer of the current tab reads.
    PickSource pickSourceOf(const OSDItem *item) const;
    // Gives a new layer the device preview's state ("扣色启用").
    void showKeyPreview(OSDItem *item);
    // Lets the layers of the tab shown before the current one free their drawn previews.
    void releaseHiddenKeyPreviews();

    // app/shell/layerdesk_position.cpp
    void buildPositionRow(QVBoxLayout *column);
    // The arrow keys and the Space-drag of a canvas.
    void watchCanvasKeys(QGraphicsView *view);
    // Moves the layer to position in its scene and shows it in the fields when current.
    void setLayerPosition(OSDItem *item, const QPointF &position);
    // The arrow keys of a canvas: the view's layer moved by offset, kept inside the scene's
    // range on the axis it moves along; false when the view holds no layer.
    bool nudgeLayer(QGraphicsView *view, const QPoint &offset);
    // A Space-drag on a canvas: the view's layer at start moved by offset, kept inside the
    // scene's range as the arrow keys keep it; the whole drag is one step of the history,
    // made when it is finished.
    void dragLayer(QGraphicsView *view, OSDItem *item, const QPointF &start, const QPoint &offset,
                   bool finished);
    void showLayerPosition();
    // A value of the X or Y field: the current layer moved to position as a step of the
    // history.
    void moveLayerFromField(const TypedSpinBox *field, const QPointF &position);

    // app/shell/layerdesk_composition.cpp: the window's side of the composition view
    void setUpComposition();
    QList<CompositionRenderer::Layer> compositionLayers() const override;
    int currentLayerIndex() const override;
    void selectLayer(int index) override;
    void beginLayerMove(int index) override;
    QPoint moveLayer(int index, const QPoint &position) override;
    void endLayerMove(int index) override;
    void nudgeLayerAt(int index, const QPoint &offset) override;

    // app/shell/layerdesk_exchange.cpp
    ProjectExchange::ExportResult collectLayerRecords();
    // Exports to fileName, or to a name the save dialog asks for when it is empty.
    void exportProject(const QString &fileName);
    void importProjectFiles(const QStringList &files);
    void rebuildLayersFromModel();
    // True when the layer was built and carries the record. image is the record's picture
    // (ProjectExchange::layerImage), unpacked ahead while earlier layers were built.
    bool buildLayerFromRecord(bool isPicture, VideoControlOSD *record, SourceData *source,
                              bool newTab, const QImage &image);

    // app/shell/layerdesk_open.cpp: files dropped on the window open as named files do
    void setUpFileDrop();
    // app/shell/layerdesk_keys.cpp: the commands' keys
    void setUpCommandKeys();
    // app/shell/layerdesk_recent.cpp: the recent projects, where exports go, and the note
    // after an export
    void setUpRecentProjects();
    void projectExported(const QString &fileName);
    void projectsImported(const QStringList &files);

    // app/shell/layerdesk_undo.cpp: the steps the undo history asks of the window
    void setUpUndo();
    // True when the composition may be thrown away: it is unchanged since the last export or
    // import, or the user answers "是" to question (the close question's box).
    bool mayDiscardComposition(const QString &question);
    void keepColorTip(QWidget *page);
    QWidget *currentPage() const override;
    int indexOfPage(const QWidget *page) const override;
    void showPage(QWidget *page) override;
    OSDItem *layerItemOf(const QWidget *page) const override;
    KeySettings keyPanel() const override;
    void setKeyPanel(const KeySettings &state) override;
    QMap<int, QImage> &unkeyedImageTable() override;
    void rekeyCurrentLayer() override;
    void showCurrentUnkeyed() override;
    QList<OSDItem *> takeLayerItems(QWidget *page) override;
    void putLayerItems(QWidget *page, const QList<OSDItem *> &items) override;
    void freeLayerItem(OSDItem *item) override;
    void freePage(QWidget *page) override;
    void refreshLayerFields() override;
    void addLiveImages(ImageLedger &ledger) const override;
    // app/shell/layerdesk_tabs.cpp
    TakenTab takeTab(int index) override;
    void putBackTab(const TakenTab &tab) override;
    TabStrip takeTabStrip() override;
    void putBackTabStrip(const TabStrip &strip) override;
    void startOver() override;

    friend class LayerDeskTestAccess;

    std::bitset<256> usedNumbers;
    ExportTextImage *textEditor = nullptr;
    QHBoxLayout *mainLayout = nullptr;
    QVBoxLayout *contentColumn = nullptr;
    QHBoxLayout *toolbarRow = nullptr;
    QPushButton *newHolder = nullptr;
    CustomToolButton *newButton = nullptr;
    QPushButton *importHolder = nullptr;
    CustomToolButton *importButton = nullptr;
    QPushButton *exportHolder = nullptr;
    CustomToolButton *exportButton = nullptr;
    QPushButton *pictureHolder = nullptr;
    CustomToolButton *pictureButton = nullptr;
    QPushButton *textHolder = nullptr;
    CustomToolButton *textButton = nullptr;
    QSpacerItem *toolbarSpacer = nullptr;
    QLabel *toolbarLine = nullptr;
    TableWidgetEx *layerTabs = nullptr;
    bool showCutImage = false;
    Utils::FramelessHelper *framelessHelper = nullptr;
    QFrame *propertyPanel = nullptr;
    PushButtonEx *resetButton = nullptr;
    LabelEx *fillSwatch = nullptr;
    CheckBoxEx *keyEnableCheck = nullptr;
    QColor fillColor = QColor(0, 0, 0, 255);
    bool fillColourChosen = false;
    QColor keyRangeMin = QColor(0, 0, 0, 255);
    QColor keyRangeMax = QColor(255, 255, 255, 255);
    QLabel *currentColorText = nullptr;
    QMap<int, QImage> unkeyedImages;
    DoubleSlider *sliderRed = nullptr;
    DoubleSlider *sliderGreen = nullptr;
    DoubleSlider *sliderBlue = nullptr;
    QLabel *minLabelRed = nullptr;
    QLabel *minLabelGreen = nullptr;
    QLabel *minLabelBlue = nullptr;
    QLabel *maxLabelRed = nullptr;
    QLabel *maxLabelGreen = nullptr;
    QLabel *maxLabelBlue = nullptr;
    QLabel *panelTitle = nullptr;
    QLabel *currentColorCaption = nullptr;
    QLabel *currentColorSwatch = nullptr;
    QLabel *fillColorCaption = nullptr;
    QFrame *colorTip = nullptr;
    QLabel *colorTipText = nullptr;
    QLabel *colorTipSwatch = nullptr;
    bool colorPickArmed = false;
    // Undo and redo of every change; the composition counts as changed while the history
    // is away from its clean state (the last export or import).
    std::unique_ptr<UndoHistory> history;
    bool compositionChanged = false;
    int pickTolerance = 0;
    // The colour of the last pick, until a reset; invalid before.
    QColor pickedColour;
    TypedSpinBox *toleranceSpin = nullptr;
    QLabel *keyedCountText = nullptr;
    TypedSpinBox *positionXSpin = nullptr;
    TypedSpinBox *positionYSpin = nullptr;
    CanvasKeyNudge *canvasKeys = nullptr;
    CanvasMoveGesture *canvasMoves = nullptr;
    QPointer<QGraphicsView> shownView;
    FileDrop *fileDrop = nullptr;
    Shortcuts *shortcuts = nullptr;
    RecentProjects recentProjects;
    ExportPlace exportPlace;
    RecentProjectsButton *recentButton = nullptr;
    StatusNote *statusNote = nullptr;
    QAction *compositionAction = nullptr;
    QPointer<CompositionWindow> compositionWindow;
};
