#pragma once

#include "protocol_export.h"

#include <QMetaType>

// How a request to the device ended, as a USB transfer's status says it: the transport that
// carried the request sets it once, when the request completes.
enum class TransferStatus {
    // Not completed yet.
    Pending,
    // Carried out; a read request holds its reply.
    Completed,
    // The device (or the link) answered with a failure: the request was refused.
    Error,
    // No answer within the request's allowance.
    TimedOut,
    // Given up before an answer came (the transport or the device was shut down).
    Cancelled,
    // The device stopped the request (an endpoint halted).
    Stall,
    // There is no device to carry the request, or it went away (power lost, unplugged).
    NoDevice,
    // The device answered with more than was asked for.
    Overflow,
};

// The enumerator's name ("Completed", "TimedOut", ...), for logs and messages; "Unknown" for a
// value outside the enum.
PROTOCOL_EXPORT const char *transferStatusName(TransferStatus status);

Q_DECLARE_METATYPE(TransferStatus)
