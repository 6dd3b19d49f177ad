/*
 * Opens the per-user INI settings; each caller owns a new QSettings object.
 */
#include "chrome/usersettings.h"

std::unique_ptr<QSettings> UserSettings::open()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Orvella"), QStringLiteral("layerdesk"));
}
