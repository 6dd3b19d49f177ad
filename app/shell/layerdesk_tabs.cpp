// Layer tabs: adding with the limit of 50, removal after a question, the layer
// reset, taking a layer off its canvas, scrolling canvases to their origin.
#include "shell/layerdesk.h"

#include "custommegbox.h"
#include "datamode.h"
#include "tablewidgetex.h"
#include "undo/layerswapcommand.h"
#include "undo/removetabcommand.h"
#include "undo/resetlayerscommand.h"
#include "undo/undohistory.h"

#include <QDebug>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>
#include <QTimer>

namespace {

const int kMaxLayerTabs = 50;

// The layer number in a tab title such as "OSD12": 'O', 'S' and 'D' read as spaces,
// the rest as a decimal number; anything else reads as 0.
int layerNumberOfTitle(QString title)
{
    for (QChar &c : title) {
        if (c == QLatin1Char('O') || c == QLatin1Char('S') || c == QLatin1Char('D'))
            c = QLatin1Char(' ');
    }
    bool ok = false;
    const int number = title.trimmed().toInt(&ok, 10);
    return ok ? number : 0;
}

void scrollToOrigin(QGraphicsView *view)
{
    if (!view)
        return;
    view->verticalScrollBar()->setSliderPosition(0);
    view->horizontalScrollBar()->setSliderPosition(0);
}

} // namespace

int LayerDesk::takeLayerNumber()
{
    int number = 0;
    for (int n = 0; n < int(usedNumbers.size()); ++n) {
        if (!usedNumbers.test(n)) {
            number = n;
            break;
        }
    }
    layerTabs->setIndex(number);
    usedNumbers.set(number);
    return number;
}

void LayerDesk::on_notifyAddTable(int)
{
    if (layerTabs->count() > kMaxLayerTabs - 1) {
        CustomMegBox::informationMessageBox(this, tr("提示"), tr("限制OSD数量为50,不能再添加."),
                                            tr("OK"));
        return;
    }
    const int number = takeLayerNumber();
    auto *scene = new QGraphicsScene(this);
    QGraphicsView *view = createLayerView(scene, false);
    layerTabs->addTab(view, QStringLiteral("OSD") + QString::number(number));
    // The new canvas starts at its origin by itself (LayerView). A queued scroll of the current
    // canvas would instead reach whichever tab the user has gone back to by then.
    layerTabs->setCurrentIndex(layerTabs->count() - 1);
}

void LayerDesk::on_removeTable(int index)
{
    if (layerTabs->count() <= 1 || index < 0 || index >= layerTabs->count())
        return;
    const QString title = layerTabs->tabText(index);
    const int answer = CustomMegBox::questionMessageBox(
        this, tr("提示"), tr("是否要删除") + title + " ?", tr("是"), tr("否"));
    if (answer == 0)
        return;
    // The step keeps the page, so that the tab can come back.
    history->push(new RemoveTabCommand(history.get(), index));
}

TakenTab LayerDesk::takeTab(int index)
{
    TakenTab tab;
    tab.page = layerTabs->widget(index);
    tab.index = index;
    tab.title = layerTabs->tabText(index);
    keepColorTip(tab.page);
    layerTabs->removeTab(index);
    const int number = layerNumberOfTitle(tab.title);
    if (number >= 0 && number < int(usedNumbers.size()) && usedNumbers.test(number)) {
        usedNumbers.reset(number);
        tab.number = number;
    }

    // The unkeyed images follow their tabs: the removed tab's entry goes, later ones move down.
    tab.hasUnkeyed = unkeyedImages.contains(index);
    tab.unkeyed = unkeyedImages.value(index);
    QMap<int, QImage> shifted;
    for (auto it = unkeyedImages.cbegin(); it != unkeyedImages.cend(); ++it) {
        if (it.key() < index)
            shifted.insert(it.key(), it.value());
        else if (it.key() > index)
            shifted.insert(it.key() - 1, it.value());
    }
    unkeyedImages = shifted;
    return tab;
}

void LayerDesk::putBackTab(const TakenTab &tab)
{
    QMap<int, QImage> shifted;
    for (auto it = unkeyedImages.cbegin(); it != unkeyedImages.cend(); ++it)
        shifted.insert(it.key() < tab.index ? it.key() : it.key() + 1, it.value());
    if (tab.hasUnkeyed)
        shifted.insert(tab.index, tab.unkeyed);
    unkeyedImages = shifted;
    QString title = tab.title;
    if (tab.number >= 0 && usedNumbers.test(tab.number)) {
        // A tab added since took the number: this one comes back under the next free
        // number, so that no two tabs share one.
        title = QStringLiteral("OSD") + QString::number(takeLayerNumber());
    } else if (tab.number >= 0) {
        layerTabs->setIndex(tab.number);
        usedNumbers.set(tab.number);
    }
    layerTabs->insertTab(tab.index, tab.page, title);
    layerTabs->setCurrentIndex(tab.index);
}

TabStrip LayerDesk::takeTabStrip()
{
    TabStrip strip;
    for (int i = 0; i < layerTabs->count(); ++i) {
        strip.pages << layerTabs->widget(i);
        strip.titles << layerTabs->tabText(i);
        keepColorTip(layerTabs->widget(i));
    }
    strip.numbers = usedNumbers;
    strip.unkeyed = unkeyedImages;
    strip.current = layerTabs->currentIndex();
    // The tab bar lays out once for all the tabs removed; removed from the last, with the
    // first current, the current tab never changes (each change walks every page).
    layerTabs->beginTabBatch();
    layerTabs->setCurrentIndex(0);
    for (int i = layerTabs->count() - 1; i >= 0; --i)
        layerTabs->removeTab(i);
    layerTabs->endTabBatch();
    usedNumbers.reset();
    unkeyedImages.clear();
    return strip;
}

void LayerDesk::putBackTabStrip(const TabStrip &strip)
{
    layerTabs->beginTabBatch();
    for (int i = 0; i < strip.pages.size(); ++i) {
        if (strip.pages.at(i))
            layerTabs->addTab(strip.pages.at(i), strip.titles.value(i));
    }
    layerTabs->endTabBatch();
    usedNumbers = strip.numbers;
    unkeyedImages = strip.unkeyed;
    layerTabs->setCurrentIndex(strip.current);
}

void LayerDesk::startOver()
{
    DataMode::getInstance()->clearDataModel();
    // The new first tab brings its own colour tip; the old one goes.
    delete colorTip;
    colorTip = nullptr;
    colorTipText = nullptr;
    colorTipSwatch = nullptr;
    usedNumbers.reset();
    unkeyedImages.clear();
    QTimer::singleShot(0, this, SLOT(slot_splitesetZero()));
    createFirstTab();
}

void LayerDesk::resetLayers()
{
    for (QWidget *page : takeTabStrip().pages)
        discardPage(page);
    startOver();
}

void LayerDesk::slot_removeAllTable()
{
    // Every layer goes: asked first, as the removal of one tab is.
    const int answer = CustomMegBox::questionMessageBox(this, tr("提示"), tr("是否要删除全部 ?"),
                                                        tr("是"), tr("否"));
    if (answer == 0)
        return;
    // The step keeps the old tabs, so that the reset can be undone.
    history->push(new ResetLayersCommand(history.get(), StepKind::DeleteAll));
}

void LayerDesk::slot_createButten()
{
    history->push(new ResetLayersCommand(history.get(), StepKind::Clear));
}

void LayerDesk::slot_deleteItem()
{
    QGraphicsView *view = currentView();
    if (!view || !view->scene())
        return;
    history->push(new LayerSwapCommand(history.get(), view));
    slot_currentLayerChanged();
}

void LayerDesk::on_currentTableChanged(int) { }

void LayerDesk::on_testNum(int id)
{
    qDebug() << "当前的序号是:currentIndex" << layerTabs->currentIndex();
    qDebug() << "  当前的序号id是:" << id;
    qDebug() << "  当前的序号 标题 是:" << layerTabs->tabText(layerTabs->currentIndex());
}

void LayerDesk::slot_splitesetZero()
{
    scrollToOrigin(currentView());
}

void LayerDesk::slot_updataAllslider()
{
    for (int i = 0; i < layerTabs->count(); ++i)
        scrollToOrigin(qobject_cast<QGraphicsView *>(layerTabs->widget(i)));
}
