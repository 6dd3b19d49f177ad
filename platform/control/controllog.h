#pragma once

#include <QLoggingCategory>

// Diagnostics of the project file library.
Q_DECLARE_LOGGING_CATEGORY(lcControl)
