/*
 * Turns the address of a function in this module into the module's folder through the platform's
 * loader, then lists a path in that folder and one beside the program ahead of the bare library
 * name. A folder that cannot be found only shortens the list, which still ends with the bare name.
 */
#include "lzmalocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

const QString libraryName = QStringLiteral("LZMA");

// Any function of this module: its address tells the loader which module we are.
void moduleMarker() { }

} // namespace

QString LzmaLocator::moduleDirectory()
{
#if defined(Q_OS_WIN)
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS
                                | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&moduleMarker), &module))
        return QString();
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    // A path too long for the buffer is cut and reported with the length MAX_PATH, so that length
    // counts as a failure instead of yielding a wrong folder.
    if (length == 0 || length >= MAX_PATH)
        return QString();
    return QFileInfo(QString::fromWCharArray(path, static_cast<int>(length))).absolutePath();
#else
    Dl_info info = {};
    if (dladdr(reinterpret_cast<void *>(&moduleMarker), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
#endif
}

QStringList LzmaLocator::candidates()
{
    QStringList names;
    const QString own = moduleDirectory();
    if (!own.isEmpty())
        names << QDir(own).filePath(libraryName);
    // applicationDirPath needs an application object, so without one this candidate is left out.
    if (QCoreApplication::instance()) {
        const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(libraryName);
        if (!names.contains(program))
            names << program;
    }
    names << libraryName;
    return names;
}
