#pragma once

#include <QStringList>

// Where the run-time loaded LZMA library is looked for. dlopen and LoadLibrary do
// not search the folder of the library that calls them, so the folder of this
// library and the application's folder are tried before the system's paths.
class LzmaLocator {
public:
    // Library names for QLibrary, in search order, without prefix or suffix.
    static QStringList candidates();
    // The folder of the module (shared library or program) that holds this code.
    static QString moduleDirectory();
};
