/*
 * Defines the logging category lcStash; by default its debug messages are off and info and above
 * are on.
 */
#include "stashlog.h"

Q_LOGGING_CATEGORY(lcStash, "lumivane.stashhandle", QtInfoMsg)
