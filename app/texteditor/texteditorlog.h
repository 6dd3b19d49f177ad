#pragma once

#include <QLoggingCategory>

// Diagnostics of the text layer editor and its settings.
Q_DECLARE_LOGGING_CATEGORY(lcTextEditor)
