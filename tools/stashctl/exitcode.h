#pragma once

#include <QString>

// The exit codes of stashctl, one per kind of failure, so that scripts can tell them apart.
enum class ExitCode : int {
    Ok = 0,
    Usage = 2, // unknown command, missing or extra arguments, bad option value
    MissingInput = 3, // FILE or DEVICE missing, unreadable or empty
    OutputFailed = 4, // DIR or the device file cannot be created or written
    DamagedImage = 5, // a checksum or a length of the image disagrees with its bytes
    DeviceTimeout = 6, // the device did not answer a step in time
    DeviceFailed = 7, // the device refused or failed a request
    LzmaMissing = 8, // the LZMA library could not be loaded, or compression failed
    NoRoom = 9, // the section or the image does not fit the device
    DeviceBusy = 10, // another stashctl kept the device file locked for longer than --wait
    TooLarge = 11, // the image needs more than this reader accepts (--max-size raises it)
};

// A failure with the one-line reason printed for it.
struct Failure {
    ExitCode code = ExitCode::Ok;
    QString reason;
};
