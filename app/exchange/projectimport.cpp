/*
 * Loads project files against a shrinking budget and words the outcome for the user. Each load
 * passes what is left in m_left as the loader's limits, finds the new layers by comparing the data
 * model's list before and after, and deducts them. Files that fall short are queued in
 * m_shortfalls, which report later sorts into two groups.
 */
#include "exchange/projectimport.h"

#include "control.h"
#include "datamode.h"
#include "videocontrolosd.h"

#include <QDir>
#include <QStringList>

ProjectImport::ProjectImport()
    : ProjectImport(Budget())
{
}

ProjectImport::ProjectImport(const Budget &budget)
    : m_left(budget)
{
}

void ProjectImport::load(const QString &file)
{
    DataMode *model = DataMode::getInstance();
    const int before = model->getOSDInfos().size();
    Control::LoadLimits limits;
    limits.maxLayers = m_left.layers;
    limits.maxPixelBytes = m_left.pixelBytes;
    limits.maxImageBytes = m_left.imageBytes;
    Control *control = Control::getInstance();
    Control::LoadOutcome outcome;
    if (!control->loadLayersThatFit(file, limits, &outcome)) {
        // A refused file costs nothing from the budget, so the next one starts with the same
        // limits.
        m_shortfalls << Shortfall { file, Shortfall::Kind::Refused, control->errorString() };
        return;
    }
    const QList<VideoControlOSD *> records = model->getOSDInfos();
    for (int i = before; i < records.size(); ++i) {
        const VideoControlOSD *record = records.at(i);
        if (!record)
            continue;
        m_left.pixelBytes -= record->image().size();
        // The 64-bit cast comes first so that the whole product is computed in 64 bits; a 1920 x
        // 1080 layer costs 8294400 bytes.
        m_left.imageBytes -= qint64(record->size().width()) * record->size().height() * 4;
    }
    // Null records are skipped in the byte counts above but still use up a layer here.
    m_left.layers -= records.size() - before;
    if (records.size() == before)
        m_shortfalls << Shortfall { file, Shortfall::Kind::NoLayers, QString() };
    else if (!outcome.leftOut.isEmpty())
        m_shortfalls << Shortfall { file, Shortfall::Kind::LeftOut, outcome.leftOut };
}

QString ProjectImport::report(bool hasLayers) const
{
    QStringList failures;
    QStringList partial;
    for (const Shortfall &shortfall : m_shortfalls) {
        const QString name = QDir::toNativeSeparators(shortfall.file) + QLatin1Char('\n');
        switch (shortfall.kind) {
        case Shortfall::Kind::Refused:
            failures << name + shortfall.reason;
            break;
        case Shortfall::Kind::NoLayers:
            failures << name + tr("文件中没有图层");
            break;
        case Shortfall::Kind::LeftOut:
            partial << name + shortfall.reason;
            break;
        }
    }
    QStringList parts;
    if (!failures.isEmpty())
        parts << tr("无法导入文件:") + QLatin1Char('\n') + failures.join(QLatin1Char('\n'));
    if (!partial.isEmpty())
        parts << tr("部分图层未导入:") + QLatin1Char('\n') + partial.join(QLatin1Char('\n'));
    // Must come before the closing sentence is added, or an import without shortfalls would still
    // produce text.
    if (parts.isEmpty())
        return QString();
    if (!hasLayers)
        parts << tr("没有导入任何图层, 当前的图层保持不变。");
    return parts.join(QLatin1Char('\n'));
}
