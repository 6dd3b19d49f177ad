#include "extraicons.h"

#include <QDir>

bool drawCropIcons(const QDir &)
{
    return true;
}
