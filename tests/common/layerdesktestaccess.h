#pragma once

// Read access to the main window's state for tests (the window names this class its friend).

#include "shell/layerdesk.h"

#include "canvas/osditem.h"
#include "chrome/customtoolbutton.h"
#include "chrome/typedspinbox.h"
#include "composition/compositionwindow.h"
#include "tablewidgetex.h"
#include "texteditor/exporttextimage.h"

#include <QGraphicsScene>
#include <QGraphicsView>

class UndoHistory;

class LayerDeskTestAccess {
public:
    explicit LayerDeskTestAccess(LayerDesk &desk)
        : d(desk)
    {
    }

    TableWidgetEx *tabs() const { return d.layerTabs; }
    QGraphicsView *view(int index) const
    {
        return qobject_cast<QGraphicsView *>(d.layerTabs->widget(index));
    }
    QGraphicsView *currentView() const { return d.currentView(); }
    QList<OSDItem *> items(int index) const { return LayerDesk::layerItems(view(index)); }
    QMap<int, QImage> &unkeyedImages() const { return d.unkeyedImages; }
    std::bitset<256> usedNumbers() const { return d.usedNumbers; }
    QFrame *propertyPanel() const { return d.propertyPanel; }
    QFrame *colorTip() const { return d.colorTip; }
    QLabel *colorTipText() const { return d.colorTipText; }
    QLabel *colorTipSwatch() const { return d.colorTipSwatch; }
    QHBoxLayout *toolbarRow() const { return d.toolbarRow; }
    QPushButton *holder(int i) const
    {
        QPushButton *holders[]
            = { d.newHolder, d.importHolder, d.exportHolder, d.pictureHolder, d.textHolder };
        return holders[i];
    }
    Utils::FramelessHelper *framelessHelper() const { return d.framelessHelper; }
    ExportTextImage *textEditor() const { return d.textEditor; }
    bool showCutImage() const { return d.showCutImage; }
    CustomToolButton *newButton() const { return d.newButton; }
    CustomToolButton *pictureButton() const { return d.pictureButton; }
    CustomToolButton *textButton() const { return d.textButton; }
    CustomToolButton *importButton() const { return d.importButton; }
    CustomToolButton *exportButton() const { return d.exportButton; }
    // Rebuilds the layers from the data model's lists, as an import does after loading.
    void rebuildLayersFromModel() const { d.rebuildLayersFromModel(); }
    void collectLayerRecords() const { d.collectLayerRecords(); }
    LayerDesk &desk() const { return d; }
    UndoHistory *history() const { return d.history.get(); }
    bool compositionChanged() const { return d.compositionChanged; }
    // The view of the whole composition once opened, and its entry in the tab strip's menu.
    CompositionWindow *compositionWindow() const { return d.compositionWindow; }
    QAction *compositionAction() const { return d.compositionAction; }

    // Loads a picture file into the current tab, as the picture command does after its dialog.
    bool loadPicture(const QString &fileName) const { return d.loadPictureLayer(fileName); }
    // Imports project files, as the import command does after its dialog.
    void importProject(const QStringList &files) const { d.importProjectFiles(files); }

    // The colour-key panel; channel 0 red, 1 green, 2 blue.
    DoubleSlider *slider(int channel) const
    {
        DoubleSlider *sliders[] = { d.sliderRed, d.sliderGreen, d.sliderBlue };
        return sliders[channel];
    }
    QLabel *minLabel(int channel) const
    {
        QLabel *labels[] = { d.minLabelRed, d.minLabelGreen, d.minLabelBlue };
        return labels[channel];
    }
    QLabel *maxLabel(int channel) const
    {
        QLabel *labels[] = { d.maxLabelRed, d.maxLabelGreen, d.maxLabelBlue };
        return labels[channel];
    }
    QLabel *currentColorSwatch() const { return d.currentColorSwatch; }
    QLabel *currentColorText() const { return d.currentColorText; }
    LabelEx *fillSwatch() const { return d.fillSwatch; }
    CheckBoxEx *keyEnableCheck() const { return d.keyEnableCheck; }
    PushButtonEx *resetButton() const { return d.resetButton; }
    QColor fillColor() const { return d.fillColor; }
    QColor keyRangeMin() const { return d.keyRangeMin; }
    QColor keyRangeMax() const { return d.keyRangeMax; }
    bool colorPickArmed() const { return d.colorPickArmed; }
    // The panel's settings, and the panel drawn from settings (as undo draws it).
    KeySettings keySettings() const { return d.keySettings(); }
    void showKeySettings(const KeySettings &settings) const { d.showKeySettings(settings); }
    SpinBoxEx *toleranceSpin() const { return d.toleranceSpin; }
    QLabel *keyedCountText() const { return d.keyedCountText; }
    SpinBoxEx *positionXSpin() const { return d.positionXSpin; }
    SpinBoxEx *positionYSpin() const { return d.positionYSpin; }

    // Connects the item's signals to the window as a new picture layer's are.
    void connectPictureLayer(OSDItem *item) const
    {
        d.connectLayerItem(item, LayerDesk::LayerOrigin::Picture);
    }

    // Puts an item into the scene of the tab at index, as a layer would be.
    void addItemToTab(int index, OSDItem *item) const { view(index)->scene()->addItem(item); }

private:
    LayerDesk &d;
};
