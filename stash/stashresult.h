#pragma once

#include "stashhandle_export.h"

#include <QMetaType>

// The steps of the write and read sequences, as signal_readFinished, signal_writeFinished and
// their StashResult companions report the failed one: 0 none, 1 the header, 2 the uncompressed
// section, 3 the section table, 4 + i the section at index i of the table.
namespace StashStep {
constexpr int none = 0;
constexpr int header = 1;
constexpr int uncompressed = 2;
constexpr int table = 3;
constexpr int firstSection = 4;
// The step of the section at `index` in table order.
constexpr int section(int index)
{
    return firstSection + index;
}
} // namespace StashStep

// Why a write or read sequence, or a build of the image, ended as it did. The step reported
// beside it names the part where that applies (a checksum mismatch at step 3 is the table's).
enum class StashResult {
    Success,
    // A request got no answer within its allowance (after its retries).
    TimedOut,
    // The device answered a request with a failure (or stopped it): the request was refused.
    DeviceRefused,
    // No proxy or transport to send through, or the device went away (power lost, unplugged).
    NoDevice,
    // Another sequence was running; it goes on untouched.
    Busy,
    // A part's stored sum16 differs from its bytes.
    ChecksumMismatch,
    // A part's length or fields disagree with what the header or the table states for it, or
    // the device answered with no bytes.
    PartDamaged,
    // The section table does not decompress, or its records cannot describe one image.
    TableDamaged,
    // A section's stream does not decompress to its length, or its data check (DataCrc32) differs.
    SectionDamaged,
    // The image needs more than the reader accepts (StashHandler::readLimits()), or a build was
    // given data larger than a section or an image may hold.
    TooLarge,
    // The LZMA library could not be loaded.
    LzmaMissing,
    // The LZMA library failed to compress.
    LzmaFailed,
    // A range read back after the write differs from what was written.
    VerifyMismatch,
    // A range written could not be read back to verify it.
    ReadBackFailed,
    // The section table, even without its data checks, does not fit its 7168 bytes.
    TableDoesNotFit,
    // Nothing to write: no image was built, or the header given is empty or too long.
    NotBuilt,
    // A build was given no section, an empty one, or an update of a type and version that no
    // record has.
    SectionRefused,
};

// The enumerator's name ("Success", "TimedOut", "ChecksumMismatch", ...), for logs and messages;
// "Unknown" for a value outside the enum.
STASHHANDLE_EXPORT const char *stashResultName(StashResult result);

Q_DECLARE_METATYPE(StashResult)
