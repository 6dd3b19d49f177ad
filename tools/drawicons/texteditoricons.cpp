#include "extraicons.h"

#include <QDir>

bool drawTextEditorIcons(const QDir &)
{
    return true;
}
