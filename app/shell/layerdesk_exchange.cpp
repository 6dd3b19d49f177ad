// Project export and import: every layer's record gathered into the data model and written by
// the project file library, and one layer tab rebuilt per record that it reads back.
#include "shell/layerdesk.h"

#include "canvas/osditem.h"
#include "exchange/exchangelog.h"
#include "exchange/exportfilename.h"
#include "exchange/layerimagebatch.h"
#include "exchange/layerlimits.h"
#include "exchange/projectexchange.h"
#include "exchange/projectimport.h"
#include "undo/undohistory.h"

#include "control.h"
#include "custommegbox.h"
#include "datamode.h"
#include "sourcedata.h"
#include "tablewidgetex.h"
#include "videocontrolosd.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>
#include <QProgressDialog>
#include <QTimer>
#include <QUndoStack>

#include <memory>

namespace {

const QString kPicFilter = QStringLiteral("PicFile (*.pic)");
const QString kLogoFilter = QStringLiteral("LogoFile (*.logo)");
const QString kAllFilter = QStringLiteral("AllFile (*.pic *.logo)");

// An export or import that has run this long shows its progress.
const int kProgressDelayMs = 500;
// The project library's calls report no progress, so a call expected to take about half a
// second or more shows the dialog before it starts. Measured on photo-like 1080p layers: a
// save compresses and writes about 400 MB of packed pixels a second (flat graphics go much
// faster), a load checks and unpacks well over 1 GB of file a second.
const qint64 kSlowSavePixelBytes = qint64(192) << 20;
const qint64 kSlowLoadFileBytes = qint64(512) << 20;

// The progress dialog of one export or import: one step per layer (or per file), shown by
// QProgressDialog once the work has run longer than the delay, and at once before a single
// library call that will take longer. Closing it only hides it; the work goes on.
class ExchangeProgress {
public:
    ExchangeProgress(QWidget *parent, const QString &label, int steps)
        : dialog(new QProgressDialog(label, QString(), 0, steps, parent))
    {
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setMinimumDuration(kProgressDelayMs);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setValue(0);
    }

    void showBeforeCall(bool slow)
    {
        if (!slow || dialog->isVisible() || dialog->wasCanceled())
            return;
        dialog->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    // The last step is left out: the dialog goes right after it, so showing it then would
    // only flash.
    void step()
    {
        if (!dialog->wasCanceled() && dialog->value() + 1 < dialog->maximum())
            dialog->setValue(dialog->value() + 1);
    }

private:
    std::unique_ptr<QProgressDialog> dialog;
};

} // namespace

ProjectExchange::ExportResult LayerDesk::collectLayerRecords()
{
    QList<ProjectExchange::Layer> layers;
    for (int i = 0; i < layerTabs->count(); ++i) {
        auto *view = qobject_cast<QGraphicsView *>(layerTabs->widget(i));
        qDebug() << "当前序号: " << i << ".保存的indexof是多少" << layerTabs->indexOf(view);
        for (OSDItem *item : layerItems(view)) {
            ProjectExchange::Layer layer;
            layer.record = item->osdRecord();
            layer.source = item->sourceData();
            layer.position = item->scenePos();
            layer.isPicture = item->isPicture();
            layer.cutEnabled = item->isCutEnabled();
            layers << layer;
        }
    }
    return ProjectExchange::collect(layers);
}

void LayerDesk::slot_outputButten()
{
    exportProject(QString());
}

void LayerDesk::exportProject(const QString &knownName)
{
    // A value still being typed into a field counts, as when a click on the export command
    // takes the focus from the field (the export keys take no focus).
    for (QWidget *w = focusWidget(); w && w != this; w = w->parentWidget()) {
        if (auto *field = qobject_cast<QAbstractSpinBox *>(w)) {
            field->interpretText();
            break;
        }
    }
    const qint64 pixelBytes = collectLayerRecords().pixelBytes;
    QString fileName = knownName;
    if (fileName.isEmpty()) {
        QString selectedFilter;
        const QString typedName = QFileDialog::getSaveFileName(
            this, tr("导出文件"), exportPlace.dialogStart(recentProjects.lastFolder()),
            kPicFilter + QLatin1Char('\n') + kLogoFilter, &selectedFilter);
        if (typedName.isNull())
            return;
        // The dialog asked about replacing the typed name only; a file under the completed name
        // is replaced only when the user says so.
        fileName = ExportFileName::withProjectSuffix(typedName, selectedFilter);
        if (fileName != typedName && QFileInfo::exists(fileName)
            && !CustomMegBox::questionMessageBox(
                this, tr("提示"), QDir::toNativeSeparators(fileName) + tr(" 已存在,是否替换?"),
                tr("是"), tr("否")))
            return;
    }
    qDebug() << "需要保存到的目录:" << fileName;

    ProjectExchange::SaveResult result;
    {
        // The save is one call without steps: the dialog shows a busy bar.
        ExchangeProgress progress(this, tr("正在导出..."), 0);
        progress.showBeforeCall(pixelBytes >= kSlowSavePixelBytes);
        result = ProjectExchange::save(fileName);
    }
    if (result.saved) {
        // What was just saved is the unchanged state; undoing back to it is unchanged too.
        history->stack()->setClean();
        projectExported(fileName);
    } else {
        // The user must not believe the work is saved.
        CustomMegBox::waringMessageBox(this, tr("错误提示"),
                                       tr("导出失败:") + QDir::toNativeSeparators(fileName)
                                           + QLatin1Char('\n') + result.error,
                                       tr("OK"));
    }
}

void LayerDesk::slot_inputButten()
{
    std::unique_ptr<QFileDialog> dialog(new QFileDialog(this));
    dialog->setWindowTitle(tr("导入文件"));
    dialog->setNameFilters({ kPicFilter, kLogoFilter, kAllFilter });
    dialog->setFileMode(QFileDialog::ExistingFiles);
    if (dialog->exec() != QDialog::Accepted)
        return;
    importProjectFiles(dialog->selectedFiles());
}

void LayerDesk::importProjectFiles(const QStringList &files)
{
    // The files are read aside; the composition is replaced only once they have given layers.
    ProjectExchange::ImportResult result;
    {
        ExchangeProgress progress(this, tr("正在导入..."), files.size());
        result = ProjectExchange::import(
            files, ProjectImport::Budget(),
            [&progress](const QString &file) {
                progress.showBeforeCall(QFileInfo(file).size() >= kSlowLoadFileBytes);
            },
            [&progress] { progress.step(); });
    }

    // One box names each file that gave nothing or only some of its layers, and why.
    if (!result.report.isEmpty())
        CustomMegBox::waringMessageBox(this, tr("错误提示"), result.report, tr("OK"));
    if (result.decision == ProjectExchange::ImportResult::Decision::Keep) {
        if (result.report.isEmpty()) {
            CustomMegBox::waringMessageBox(
                this, tr("错误提示"), tr("OSD数据为空或者OSD数据有误,此次导入无效!"), tr("OK"));
        }
        return;
    }

    // The import replaces the composition: work changed since the last export or import is
    // only thrown away when the user says so.
    if (!mayDiscardComposition(
            tr("当前内容自上次导出或导入后已修改,导入将替换全部图层,是否不导出直接导入?"))) {
        ProjectExchange::discard(result);
        return;
    }

    // An import cannot be undone: it starts the history afresh, unchanged.
    history->clear();
    // The reset's tabs and the rebuilt ones in one batch, so the bar lays out once. A rebuild
    // that refuses the layers shows its box over the bar of the reset instead.
    const bool oneBatch = ProjectExchange::rebuildable(result.records, result.sources)
        == ProjectExchange::Rebuildable::Yes;
    if (oneBatch)
        layerTabs->beginTabBatch();
    resetLayers();
    DataMode *model = DataMode::getInstance();
    model->setOSDInfos(result.records);
    model->setSourcedatList(result.sources);
    rebuildLayersFromModel();
    if (oneBatch)
        layerTabs->endTabBatch();
    // A rebuild that gave no layer (the box has said why) leaves nothing to remember.
    if (!model->getOSDInfos().isEmpty())
        projectsImported(files);
}

void LayerDesk::rebuildLayersFromModel()
{
    DataMode *model = DataMode::getInstance();
    const QList<VideoControlOSD *> records = model->getOSDInfos();
    const QList<SourceData *> sources = model->getSourcedatList();
    switch (ProjectExchange::rebuildable(records, sources)) {
    case ProjectExchange::Rebuildable::Yes:
        break;
    case ProjectExchange::Rebuildable::EmptyOrMismatched:
        // The loaded records belong to the window, which cannot use them.
        freeModelRecords();
        CustomMegBox::waringMessageBox(this, tr("错误提示"),
                                       tr("OSD数据为空或者OSD数据有误,此次导入无效!"), tr("OK"));
        return;
    case ProjectExchange::Rebuildable::TooManyLayers:
        freeModelRecords();
        CustomMegBox::waringMessageBox(this, tr("错误提示"),
                                       tr("图层数 %1 超过上限 %2, 此次导入无效!")
                                           .arg(records.size())
                                           .arg(LayerLimits::kLayerNumbers),
                                       tr("OK"));
        return;
    }
    QList<bool> built;
    {
        ExchangeProgress progress(this, tr("正在导入..."), records.size());
        // The pictures are unpacked on other threads while the tabs are built here.
        LayerImageBatch images(records);
        // The tab bar lays its tabs out once, after the last one.
        layerTabs->beginTabBatch();
        for (int i = 0; i < records.size(); ++i) {
            built << buildLayerFromRecord(sources.at(i) == nullptr, records.at(i), sources.at(i),
                                          i != 0, images.take(i));
            progress.step();
        }
        layerTabs->endTabBatch();
        layerTabs->setCurrentIndex(layerTabs->count() - 1);
    }
    slot_currentLayerChanged();
    // A record that got an empty canvas is freed, and the data model lists only the layers.
    ProjectExchange::keepBuiltLayers(records, sources, built);
    QTimer::singleShot(0, this, SLOT(slot_updataAllslider()));
}

bool LayerDesk::buildLayerFromRecord(bool isPicture, VideoControlOSD *record, SourceData *source,
                                     bool newTab, const QImage &image)
{
    int number = 0;
    QGraphicsScene *scene = nullptr;
    if (newTab) {
        number = takeLayerNumber();
        scene = new QGraphicsScene(this);
    } else if (QGraphicsView *view = currentView()) {
        scene = view->scene();
    }
    const int receivingTab = newTab ? layerTabs->count() : layerTabs->currentIndex();

    // A record without a matching image gets an empty canvas, like a newly added tab, so the
    // tabs still match the records and every later command sees an ordinary empty layer.
    // The pixels in 32-bit RGB (always opaque), which the pixmap and the item's images share
    // instead of each holding a copy.
    OSDItem *item = nullptr;
    if (!image.isNull() && scene) {
        item = new OSDItem;
        item->setFlag(QGraphicsItem::ItemIsMovable, false);
        item->setLayerImage(image, isPicture);
        if (isPicture)
            item->setCutEnabled(record->IsCanEnableCut());
        connectLayerItem(item, LayerOrigin::Project);
        item->setPos(QPointF(record->location()));
        scene->addItem(item);
    } else {
        qCWarning(lcExchange) << "layer record" << receivingTab
                              << "has no image matching its size; its tab stays empty";
    }
    unkeyedImages.remove(receivingTab);

    QGraphicsView *view = newTab ? createLayerView(scene, false) : nullptr;
    if (item) {
        item->setOsdRecord(record);
        item->setSourceData(source);
        // The same rule as every change on the canvas: the full image, or the crop.
        showLayerAsSaved(item);
    }
    if (newTab) {
        layerTabs->addTab(view, QStringLiteral("OSD") + QString::number(number));
        // Each change of the current tab walks every page; a rebuild makes the last tab
        // current once, after its last layer.
        if (!layerTabs->inTabBatch())
            layerTabs->setCurrentIndex(layerTabs->count() - 1);
    }
    qDebug() << (newTab ? "建立第N次UI界面操作:" : "建立第一次UI界面操作:")
             << layerTabs->currentIndex();
    return item != nullptr;
}
