// Project files for the control library's loader, within the limits an import sets, and the
// records it gives unpacked and cut to their crop rectangles as the window's rebuild does.
#include "fuzzapplication.h"

#include "exchange/layerlimits.h"
#include "exchange/layerrecords.h"
#include "exchange/pixelpacking.h"

#include "control.h"
#include "datamode.h"
#include "sourcedata.h"
#include "videocontrolosd.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <cstddef>
#include <cstdint>

namespace {

QString *s_path = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startFuzzApplication(argc, argv);
    s_path = new QString(QDir::temp().filePath(
        QStringLiteral("fuzz_projectfile-%1.pic").arg(QCoreApplication::applicationPid())));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile file(*s_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    // An import's limits, smaller in the pixel and image bytes so that a run stays within
    // memory; the layers that fit are taken, as an import takes them.
    Control::LoadLimits limits;
    limits.maxLayers = LayerLimits::kLayerNumbers;
    limits.maxPixelBytes = qint64(64) << 20;
    limits.maxImageBytes = qint64(64) << 20;
    DataMode *model = DataMode::getInstance();
    Control::LoadOutcome outcome;
    Control::getInstance()->loadLayersThatFit(*s_path, limits, &outcome);
    const QList<VideoControlOSD *> records = model->getOSDInfos();
    const QList<SourceData *> sources = model->getSourcedatList();
    for (const VideoControlOSD *record : records) {
        const QImage image = unpackPixelsRgb32(record->image(), record->size().width(),
                                               record->size().height(),
                                               record->completionImageWidth());
        LayerRecords::cutImageOf(image, record->CutImageSize());
    }
    model->clearDataModel();
    qDeleteAll(QSet<VideoControlOSD *>(records.cbegin(), records.cend()));
    qDeleteAll(QSet<SourceData *>(sources.cbegin(), sources.cend()));
    return 0;
}
