/*
 * Defines the logging category under which the pixel packing code reports refused images.
 */
#include "exchange/exchangelog.h"

Q_LOGGING_CATEGORY(lcExchange, "layerdesk.exchange")
