// Ownership of layers. The window owns every layer it shows: the tab's page (a view),
// the page's scene, the layer item in it, the item's record and, for a text layer, its
// source. The data model only lists records; it owns nothing. So:
// - content taken out of a scene (new content placed in the tab, "删除") is freed at once:
//   its record and source are dropped from the data model's lists and deleted, its images
//   released, and the item itself deleted once control is back in the event loop (it may
//   be the object whose menu asked for this);
// - a removed tab, and every tab at a layer reset or an import, frees its page, scene and
//   layer the same way;
// - an accepted crop frees the record it replaces;
// - records that a project load put into the data model belong to the window from then on:
//   to the item that is built from each, or freed when the import cannot use them.
// Nothing freed stays reachable: the data model's lists, the items, unkeyedImages (values,
// keyed by tab index) and colorTip (moved to the window when its view goes) never point at it.
#include "shell/layerdesk.h"

#include "canvas/osditem.h"

#include "datamode.h"
#include "sourcedata.h"
#include "videocontrolosd.h"

#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>
#include <QSet>

namespace {

// Removes every entry of the data model that refers to record or source, keeping the
// two lists parallel.
void dropFromDataModel(const VideoControlOSD *record, const SourceData *source)
{
    DataMode *model = DataMode::getInstance();
    QList<VideoControlOSD *> records = model->getOSDInfos();
    QList<SourceData *> sources = model->getSourcedatList();
    bool changed = false;
    const int count = qMax(records.size(), sources.size());
    for (int i = count - 1; i >= 0; --i) {
        const bool hitsRecord = record && i < records.size() && records.at(i) == record;
        const bool hitsSource = source && i < sources.size() && sources.at(i) == source;
        if (!hitsRecord && !hitsSource)
            continue;
        if (i < records.size())
            records.removeAt(i);
        if (i < sources.size())
            sources.removeAt(i);
        changed = true;
    }
    if (changed) {
        model->setOSDInfos(records);
        model->setSourcedatList(sources);
    }
}

} // namespace

void LayerDesk::replaceRecord(OSDItem *item, VideoControlOSD *record)
{
    VideoControlOSD *old = item->osdRecord();
    item->setOsdRecord(record);
    if (old && old != record) {
        dropFromDataModel(old, nullptr);
        delete old;
    }
}

void LayerDesk::discardLayerItem(OSDItem *item)
{
    if (!item)
        return;
    if (QGraphicsScene *scene = item->scene())
        scene->removeItem(item);
    VideoControlOSD *record = item->osdRecord();
    SourceData *source = item->sourceData();
    dropFromDataModel(record, source);
    item->setOsdRecord(nullptr);
    item->setSourceData(nullptr);
    delete record;
    delete source;
    // The images go now; the item object follows when the event loop regains control.
    item->setLayerImage(QImage(), item->isPicture());
    item->setPixmap(QPixmap());
    disconnect(item, nullptr, this, nullptr);
    // Parented to the window so that it cannot outlive it if the event loop never returns.
    item->setParent(this);
    item->deleteLater();
}

void LayerDesk::discardSceneContent(QGraphicsScene *scene)
{
    for (QGraphicsItem *graphicsItem : scene->items()) {
        if (auto *item = dynamic_cast<OSDItem *>(graphicsItem))
            discardLayerItem(item);
        else
            delete graphicsItem;
    }
}

void LayerDesk::discardPage(QWidget *page)
{
    auto *view = qobject_cast<QGraphicsView *>(page);
    if (!view) {
        delete page;
        return;
    }
    keepColorTip(view);
    if (QGraphicsScene *scene = view->scene()) {
        discardSceneContent(scene);
        view->setScene(nullptr);
        scene->deleteLater();
    }
    view->deleteLater();
}

void LayerDesk::freeModelRecords()
{
    DataMode *model = DataMode::getInstance();
    const QList<VideoControlOSD *> records = model->getOSDInfos();
    const QList<SourceData *> sources = model->getSourcedatList();
    model->clearDataModel();
    // A list may name one record twice; each is freed once.
    const QSet<VideoControlOSD *> uniqueRecords(records.cbegin(), records.cend());
    const QSet<SourceData *> uniqueSources(sources.cbegin(), sources.cend());
    qDeleteAll(uniqueRecords);
    qDeleteAll(uniqueSources);
}
