/*
 * Defines the category by whose name Qt's logging rules filter these messages.
 */
#include "controllog.h"

Q_LOGGING_CATEGORY(lcControl, "lumivane.control")
