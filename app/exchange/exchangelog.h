#pragma once

#include <QLoggingCategory>

// Diagnostics of the project exchange: pixel packing, records, export and import.
Q_DECLARE_LOGGING_CATEGORY(lcExchange)
