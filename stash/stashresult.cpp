/*
 * Maps each StashResult to its name through one switch. The names are string literals: they stay
 * valid for the whole run and must not be freed.
 */
#include "stashresult.h"

const char *stashResultName(StashResult result)
{
    // Without a default label, a compiler can warn about an enumerator that lacks a case. A new
    // enumerator needs its case here, or it is reported as "Unknown".
    switch (result) {
    case StashResult::Success:
        return "Success";
    case StashResult::TimedOut:
        return "TimedOut";
    case StashResult::DeviceRefused:
        return "DeviceRefused";
    case StashResult::NoDevice:
        return "NoDevice";
    case StashResult::Busy:
        return "Busy";
    case StashResult::ChecksumMismatch:
        return "ChecksumMismatch";
    case StashResult::PartDamaged:
        return "PartDamaged";
    case StashResult::TableDamaged:
        return "TableDamaged";
    case StashResult::SectionDamaged:
        return "SectionDamaged";
    case StashResult::TooLarge:
        return "TooLarge";
    case StashResult::LzmaMissing:
        return "LzmaMissing";
    case StashResult::LzmaFailed:
        return "LzmaFailed";
    case StashResult::VerifyMismatch:
        return "VerifyMismatch";
    case StashResult::ReadBackFailed:
        return "ReadBackFailed";
    case StashResult::TableDoesNotFit:
        return "TableDoesNotFit";
    case StashResult::NotBuilt:
        return "NotBuilt";
    case StashResult::SectionRefused:
        return "SectionRefused";
    }
    // Reached only by a value that matches no case, such as an integer cast to the enum.
    return "Unknown";
}
