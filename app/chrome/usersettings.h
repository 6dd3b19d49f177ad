#pragma once

#include <QSettings>

#include <memory>

// The program's user settings (the recent projects, the composition's output frame): one INI
// file in the user's configuration folder, Orvella/layerdesk.ini.
namespace UserSettings {

std::unique_ptr<QSettings> open();

} // namespace UserSettings
