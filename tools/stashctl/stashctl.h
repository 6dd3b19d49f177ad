#pragma once

#include "commandwords.h"
#include "exitcode.h"
#include "progressdisplay.h"
#include "stashreadlimits.h"
#include "transfersettings.h"

#include <QList>

#include <QStringList>
#include <QTextStream>

#include <functional>

class DeviceSession;
class SectionFormat;
class QCommandLineParser;
struct ReadSection;

// The stashctl commands: "write", "read", "inspect" and "restore" over a simulated device kept in a
// file. Each command has its own parser and --help; every failure ends with a one-line
// reason on the error stream and an exit code of its kind (exitcode.h).
class StashCtl {
public:
    StashCtl();

    // Runs the command line (program name first) and returns the exit code.
    int run(const QStringList &arguments);

private:
    int runWrite(const QStringList &arguments);
    int runRead(const QStringList &arguments);
    int runInspect(const QStringList &arguments);
    // stashctl_restore.cpp: writes back the image kept before the last write.
    int runRestore(const QStringList &arguments);

    // Parses `arguments` for `command`; false with `code` set when the command should end
    // (help shown, or a usage error). Checks the count of positional arguments: exactly
    // `positionals`, or with `repeat`, that many plus any number of groups of `repeat`.
    bool parse(QCommandLineParser &parser, const QString &command, const QStringList &arguments,
               int positionals, int &code, int repeat = 0);
    // Reads --timeout and --latency; false with a usage error reported.
    bool deviceOptions(const QCommandLineParser &parser, int &timeout, int &latency, int &code);
    // Reads --retries, --fail-request and, for write, --no-verify; false with a usage error.
    bool transferOptions(const QCommandLineParser &parser, TransferSettings &settings, int &code);
    // Gives the session the settings and shows its progress on this program's display.
    void attach(DeviceSession &session, const TransferSettings &settings);
    // Reads --wait, the longest wait for the device file's lock; false with a usage error.
    bool waitOption(const QCommandLineParser &parser, int &wait, int &code);
    // Reads --max-size into m_limits; false with a usage error reported.
    bool limitOption(const QCommandLineParser &parser, int &code);

    // Recovery (stashctl_recover.cpp). The bytes of a device file, bounded by the largest
    // device; false with `failure` set.
    static bool readImage(const QString &device, QByteArray &image, Failure &failure);
    // write --force: after `damage`, rebuilds the session's image from the sections of the
    // device file that still check out, naming each kept and dropped one.
    bool recoverImage(DeviceSession &session, const QString &device, const Failure &damage,
                      Failure &failure);
    // read --salvage: after `damage`, writes the sections of the device file that still
    // check out into `dir`; returns the exit code.
    int salvageRead(const QString &device, const QString &dir, const Failure &damage);
    // Writes one file per section into `dir`, saying each, never over the files of
    // `device`; false with `failure` set.
    bool writeSectionFiles(const QString &device, const QString &dir,
                           const QList<ReadSection> &sections, Failure &failure);
    QString generalHelp() const;

    void say(const QString &line);
    // "stashctl: warning: LINE" on the error stream.
    void warn(const QString &line);
    // Warns about each record of `records` whose type `list` does not replace and that has
    // no strong check: its data were checked by the 16-bit sum only.
    void warnUnvouched(const QList<SectionFormat *> &records, const QStringList &replacedTypes);
    // say() as a progress callback.
    std::function<void(const QString &)> sayer()
    {
        return [this](const QString &line) { say(line); };
    }
    int fail(const Failure &failure);
    int fail(ExitCode code, const QString &reason) { return fail(Failure { code, reason }); }

    // What a read accepts and a write may store: the defaults, or --max-size.
    StashReadLimits m_limits;
    CommandWords m_words;
    QTextStream m_out;
    QTextStream m_err;
    ProgressDisplay m_display;
};
