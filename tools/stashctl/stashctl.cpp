/*
 * Takes the command line from its words to the run of one command, and holds what the commands
 * share: reading options, printing and reporting failures. run() sorts the request and hands the
 * arguments after the command's name to a run method; that calls parse() and the option readers,
 * which on bad input have already reported the error and left the exit code in `code`. Ordinary
 * lines go through the progress display. Warnings and errors go to the error stream once the
 * display is finished and standard output flushed, so that the two streams keep their order.
 * limitOption() leaves its result in m_limits, the other readers in their parameters.
 */
#include "stashctl.h"

#include "controltext.h"
#include "devicesession.h"
#include "sectionformat.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

const char *const commandsText = R"(Commands:
  write DEVICE TYPE VERSION FILE...  store each FILE as the section TYPE, VERSION before it
  read DEVICE DIR                    write every section into DIR, one file per type
  inspect DEVICE [--json]            check every checksum and length of the stored image
  restore DEVICE                     write back the image kept from before the last write

DEVICE is a simulated device kept in a file; the first write creates it. Each command
locks it while it runs. A write keeps the image it replaces in DEVICE.prev until the new
one has read back as written; after an interrupted write, "restore" writes it back.
"read --salvage" takes out what still checks out and "write --force" makes the device
sound again, keeping what checks out.
"stashctl COMMAND --help" describes a command.
)";

const char *const exitCodesText = R"(Exit codes:
  0  success
  2  wrong command line
  3  FILE or DEVICE missing, unreadable or empty
  4  DIR or the device file cannot be written
  5  damaged image; the failing part is named
  6  device time-out: no answer within --timeout
  7  the device failed a request, or the image did not read back as written
  8  the LZMA library is missing, or compression failed
  9  the data do not fit the device
  10 the device is in use: another stashctl held its lock longer than --wait
  11 the image is larger than this reader accepts; --max-size raises the bound
)";

} // namespace

// m_display is given m_out, so m_out must stay declared before it in the class: members are built
// in the order of declaration, whatever the order here.
StashCtl::StashCtl()
    : m_words(QStringLiteral("stashctl"),
              { QStringLiteral("write"), QStringLiteral("read"), QStringLiteral("inspect"),
                QStringLiteral("restore") },
              QLatin1String(exitCodesText))
    , m_out(stdout)
    , m_err(stderr)
    , m_display(m_out, ProgressDisplay::standardOutputIsTerminal())
{
}

int StashCtl::run(const QStringList &arguments)
{
    QString command;
    switch (m_words.request(arguments, command)) {
    case CommandWords::Request::Command:
        break;
    case CommandWords::Request::CommandHelp:
        // Runs again as PROGRAM COMMAND --help, so that the command's own parser supplies the
        // text.
        return run({ arguments.value(0), command, QStringLiteral("--help") });
    case CommandWords::Request::Help:
        m_out << generalHelp();
        m_out.flush();
        return int(ExitCode::Ok);
    case CommandWords::Request::Version:
        say(QStringLiteral("stashctl %1").arg(QCoreApplication::applicationVersion()));
        return int(ExitCode::Ok);
    case CommandWords::Request::Missing:
        return fail(ExitCode::Usage, m_words.missingCommand());
    case CommandWords::Request::Unknown:
        return fail(ExitCode::Usage, m_words.unknownCommand(command));
    }
    // Drops the program name and the command; the command's parser sees only what follows.
    const QStringList rest = arguments.mid(2);
    if (command == QLatin1String("write"))
        return runWrite(rest);
    if (command == QLatin1String("read"))
        return runRead(rest);
    if (command == QLatin1String("inspect"))
        return runInspect(rest);
    // Restore is what remains of the words given to the constructor, so a new command needs its
    // own test above or it would run a restore.
    return runRestore(rest);
}

bool StashCtl::parse(QCommandLineParser &parser, const QString &command,
                     const QStringList &arguments, int positionals, int &code, int repeat)
{
    QString help;
    QString error;
    if (m_words.parse(parser, command, arguments, positionals, repeat, help, error))
        return true;
    // Neither parsed nor failed means that help was asked for: the text goes to standard output
    // and the command ends with success.
    if (!error.isEmpty()) {
        code = fail(ExitCode::Usage, error);
        return false;
    }
    m_out << help;
    m_out.flush();
    code = int(ExitCode::Ok);
    return false;
}

bool StashCtl::deviceOptions(const QCommandLineParser &parser, int &timeout, int &latency,
                             int &code)
{
    bool timeoutOk = false;
    bool latencyOk = false;
    // toInt() gives 0 for text and for numbers beyond the range of int, so the flags are needed to
    // tell a bad latency from a real 0.
    timeout = parser.value(QStringLiteral("timeout")).toInt(&timeoutOk);
    latency = parser.value(QStringLiteral("latency")).toInt(&latencyOk);
    if (!timeoutOk || timeout <= 0) {
        code = fail(ExitCode::Usage,
                    QStringLiteral("--timeout needs a number of milliseconds above 0"));
        return false;
    }
    if (!latencyOk || latency < 0) {
        code = fail(ExitCode::Usage,
                    QStringLiteral("--latency needs a number of milliseconds, 0 or more"));
        return false;
    }
    return true;
}

bool StashCtl::transferOptions(const QCommandLineParser &parser, TransferSettings &settings,
                               int &code)
{
    bool retriesOk = false;
    settings.retries = parser.value(QStringLiteral("retries")).toInt(&retriesOk);
    if (!retriesOk || settings.retries < 0) {
        code = fail(ExitCode::Usage, QStringLiteral("--retries needs a number, 0 or more"));
        return false;
    }
    settings.failRequests.clear();
    for (const QString &value : parser.values(QStringLiteral("fail-request"))) {
        bool ok = false;
        const int number = value.toInt(&ok);
        if (!ok || number < 1) {
            code = fail(ExitCode::Usage,
                        QStringLiteral("--fail-request needs a request number, 1 or more"));
            return false;
        }
        settings.failRequests << number;
    }
    // Looking through the names given works for read as well, which does not define --no-verify
    // and where isSet() would print a warning about an undefined option; verify then stays true.
    settings.verify = !parser.optionNames().contains(QStringLiteral("no-verify"));
    return true;
}

void StashCtl::attach(DeviceSession &session, const TransferSettings &settings)
{
    // The settings must be complete by now, the limits included: the callers copy m_limits into
    // them first. The meter set below holds a pointer to this object, so the session must not
    // outlive it.
    session.setTransfer(settings);
    if (m_display.isTerminal())
        session.setMeter([this](qint64 done, qint64 total, const QString &step) {
            m_display.update(done, total, ControlText::escaped(step));
        });
}

bool StashCtl::waitOption(const QCommandLineParser &parser, int &wait, int &code)
{
    bool ok = false;
    wait = parser.value(QStringLiteral("wait")).toInt(&ok);
    if (!ok || wait < 0) {
        code = fail(ExitCode::Usage,
                    QStringLiteral("--wait needs a number of milliseconds, 0 or more"));
        return false;
    }
    return true;
}

bool StashCtl::limitOption(const QCommandLineParser &parser, int &code)
{
    // Back to the defaults first: an absent or blank --max-size is a success and leaves them in
    // force.
    m_limits = StashReadLimits();
    const QString value = parser.value(QStringLiteral("max-size")).trimmed();
    if (value.isEmpty())
        return true;
    // A number of bytes, or of KiB, MiB or GiB with the suffix K, M or G.
    const QString units = QStringLiteral("KMG");
    // A plain number ends in a digit, which gives -1 here and so a factor of 1. "64M" gives 1, a
    // factor of 2 to the 20th, and 64 * 1048576 = 67108864 bytes.
    const int unit = units.indexOf(value.right(1).toUpper());
    bool ok = false;
    const qint64 number = (unit >= 0 ? value.chopped(1) : value).toLongLong(&ok);
    const qint64 factor = qint64(1) << (10 * (unit + 1));
    // Dividing the bound instead of multiplying the number keeps a huge value from overflowing:
    // with M the largest number accepted is 1048576, exactly 1T.
    if (!ok || number <= 0 || number > (qint64(1) << 40) / factor) {
        code = fail(ExitCode::Usage,
                    QStringLiteral("--max-size needs a number of bytes above 0 (K, M or G may "
                                   "follow), at most 1T"));
        return false;
    }
    m_limits = StashReadLimits::upTo(number * factor);
    return true;
}

QString StashCtl::generalHelp() const
{
    return QStringLiteral("Usage: stashctl COMMAND [options] ARGUMENTS\n"
                          "Stores files as sections of a device's software space and reads them "
                          "back.\n\n")
        + QLatin1String(commandsText) + QLatin1Char('\n') + QLatin1String(exitCodesText);
}

void StashCtl::say(const QString &line)
{
    // Goes through the display, not straight to m_out, since a progress bar may be standing on the
    // terminal line.
    m_display.line(ControlText::escaped(line));
}

void StashCtl::warn(const QString &line)
{
    m_display.finish();
    m_out.flush();
    m_err << "stashctl: warning: " << line << '\n';
    m_err.flush();
}

void StashCtl::warnUnvouched(const QList<SectionFormat *> &records,
                             const QStringList &replacedTypes)
{
    for (const SectionFormat *record : records) {
        // The type alone decides: data are kept per type, so storing one version gives new bytes
        // to the records of its other versions too.
        if (!record->getDataCrc32().isEmpty() || replacedTypes.contains(record->getFileType()))
            continue;
        warn(QStringLiteral("section \"%1\" version \"%2\" is carried over without DataCrc32: "
                            "its data were checked by the 16-bit sum only, so this write cannot "
                            "vouch for them")
                 .arg(record->getFileType(), record->getVersion()));
    }
}

// Returns the code as the process's exit number, so that a caller can report and leave in one
// statement.
int StashCtl::fail(const Failure &failure)
{
    m_display.finish();
    m_out.flush();
    m_err << "stashctl: " << ControlText::escaped(failure.reason) << '\n';
    m_err.flush();
    return int(failure.code);
}
