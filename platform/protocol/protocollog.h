#pragma once

#include <QLoggingCategory>

// Diagnostics of the protocol library and the simulated device.
Q_DECLARE_LOGGING_CATEGORY(lcProtocol)
