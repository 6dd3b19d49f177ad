#pragma once

#include <QLoggingCategory>

// Diagnostics of the stashhandle library; they never change a result.
Q_DECLARE_LOGGING_CATEGORY(lcStash)
