#pragma once

#include "colourkey/keysettings.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <bitset>

class ImageLedger;
class OSDItem;

// A tab taken out of the strip, with all that puts it back as it was.
struct TakenTab {
    QPointer<QWidget> page;
    int index = -1;
    QString title;
    // The layer number it held, or -1.
    int number = -1;
    bool hasUnkeyed = false;
    QImage unkeyed;
};

// The whole strip, as a reset finds or leaves it.
struct TabStrip {
    QList<QPointer<QWidget>> pages;
    QStringList titles;
    std::bitset<256> numbers;
    QMap<int, QImage> unkeyed;
    int current = -1;
};

// What the undo commands ask of the main window: small steps that can each be reversed.
// Pages and items that a step takes out are the caller's until it puts them back or frees
// them with freePage or freeLayerItem.
class LayerHost {
public:
    virtual ~LayerHost() = default;

    virtual QWidget *currentPage() const = 0;
    virtual int indexOfPage(const QWidget *page) const = 0;
    virtual void showPage(QWidget *page) = 0;
    // The first layer item of the page's scene, or null.
    virtual OSDItem *layerItemOf(const QWidget *page) const = 0;

    virtual KeySettings keyPanel() const = 0;
    virtual void setKeyPanel(const KeySettings &state) = 0;
    virtual QMap<int, QImage> &unkeyedImageTable() = 0;
    // Keys the current tab's layer with the panel's settings, as a range change does.
    virtual void rekeyCurrentLayer() = 0;
    // Shows the current tab's unkeyed image, as the key reset does.
    virtual void showCurrentUnkeyed() = 0;

    virtual QList<OSDItem *> takeLayerItems(QWidget *page) = 0;
    virtual void putLayerItems(QWidget *page, const QList<OSDItem *> &items) = 0;
    virtual TakenTab takeTab(int index) = 0;
    virtual void putBackTab(const TakenTab &tab) = 0;
    virtual TabStrip takeTabStrip() = 0;
    virtual void putBackTabStrip(const TabStrip &strip) = 0;
    // The layer reset: one empty first tab.
    virtual void startOver() = 0;

    virtual void freeLayerItem(OSDItem *item) = 0;
    virtual void freePage(QWidget *page) = 0;
    // After an undo or redo: the window shows what belongs to the current layer afresh.
    virtual void refreshLayerFields() = 0;
    // The pixels the window shows or keeps itself (layers of every tab, unkeyed images).
    virtual void addLiveImages(ImageLedger &ledger) const = 0;
};
