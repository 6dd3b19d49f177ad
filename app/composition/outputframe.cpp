/*
 * Keeps the output frame's size within bounds and its colour opaque, and moves both, with the
 * picture's path, to and from one settings group whose keys load and save share.
 */
#include "composition/outputframe.h"

#include <QSettings>

namespace {

const QString kGroup = QStringLiteral("composition");
const QString kWidthKey = QStringLiteral("frameWidth");
const QString kHeightKey = QStringLiteral("frameHeight");
const QString kColourKey = QStringLiteral("background");
const QString kPictureKey = QStringLiteral("backgroundPicture");

} // namespace

QList<QSize> OutputFrame::presetSizes()
{
    return { QSize(1920, 1080), QSize(1280, 720), QSize(3840, 2160) };
}

// A negative side gives the default, but zero is valid and is raised to the minimum: 0 x 5000
// turns into 16 x 4320.
QSize OutputFrame::boundedSize(const QSize &size)
{
    if (!size.isValid())
        return kDefaultSize;
    return QSize(qBound(kMinSide, size.width(), kMaxWidth),
                 qBound(kMinSide, size.height(), kMaxHeight));
}

// An invalid colour leaves the present one in place.
void OutputFrame::setColour(const QColor &colour)
{
    // The device's picture is opaque.
    if (colour.isValid())
        m_colour = QColor(colour.rgb());
}

void OutputFrame::load(QSettings &settings)
{
    settings.beginGroup(kGroup);
    bool widthRead = false;
    bool heightRead = false;
    const int width = settings.value(kWidthKey).toInt(&widthRead);
    const int height = settings.value(kHeightKey).toInt(&heightRead);
    // One unreadable side discards both, so a saved height is never paired with a default width.
    m_size = widthRead && heightRead ? boundedSize(QSize(width, height)) : kDefaultSize;
    const QColor colour(settings.value(kColourKey).toString());
    m_colour = colour.isValid() ? QColor(colour.rgb()) : QColor(Qt::black);
    m_picturePath = settings.value(kPictureKey).toString();
    settings.endGroup();
}

void OutputFrame::save(QSettings &settings) const
{
    settings.beginGroup(kGroup);
    settings.setValue(kWidthKey, m_size.width());
    settings.setValue(kHeightKey, m_size.height());
    // name() writes #rrggbb, which loses nothing as m_colour has no transparency.
    settings.setValue(kColourKey, m_colour.name());
    settings.setValue(kPictureKey, m_picturePath);
    settings.endGroup();
}
