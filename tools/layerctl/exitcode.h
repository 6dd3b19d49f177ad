#pragma once

#include <QString>

// The exit codes of layerctl, one per kind of failure, so that scripts can tell them apart.
enum class ExitCode : int {
    Ok = 0,
    Usage = 2, // unknown command, missing or extra arguments, bad option value
    MissingInput = 3, // FILE, MANIFEST, a picture or the background missing or unreadable
    OutputFailed = 4, // OUT, DIR or a file in it cannot be created or written
    RefusedProject = 5, // the reader refused FILE: damaged, unknown version, beyond the limits
    BadManifest = 6, // MANIFEST is no JSON object of layers, or a field is wrong (named)
    BadPicture = 7, // a picture is no complete PNG, BMP or JPEG, or larger than a layer
    OverLimits = 8, // the layers do not fit one project (count or pixel bytes)
};

// A failure with the one-line reason printed for it.
struct Failure {
    ExitCode code = ExitCode::Ok;
    QString reason;
};
