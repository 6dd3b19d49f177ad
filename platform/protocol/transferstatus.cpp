#include "transferstatus.h"

const char *transferStatusName(TransferStatus status)
{
    switch (status) {
    case TransferStatus::Pending:
        return "Pending";
    case TransferStatus::Completed:
        return "Completed";
    case TransferStatus::Error:
        return "Error";
    case TransferStatus::TimedOut:
        return "TimedOut";
    case TransferStatus::Cancelled:
        return "Cancelled";
    case TransferStatus::Stall:
        return "Stall";
    case TransferStatus::NoDevice:
        return "NoDevice";
    case TransferStatus::Overflow:
        return "Overflow";
    }
    return "Unknown";
}
