/*
 * Defines the category so that warnings show by default and debug messages need enabling.
 */
#include "protocollog.h"

Q_LOGGING_CATEGORY(lcProtocol, "layerdesk.protocol", QtWarningMsg)
