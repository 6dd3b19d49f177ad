/*
 * Turns a command line into an exit code. run() has the word list sort the request, answers help,
 * version and usage errors itself, and hands the words after the command to one of four run
 * functions. Those call back into parse() for their options and end through say() or fail(), which
 * share the two text streams and flush them after writing.
 */
#include "layerctl.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

const char *const commandsText = R"(Commands:
  info FILE [--json]                   the format version, each layer's fields, the checks
  extract FILE DIR                     each layer as a PNG, and a manifest of its fields
  build OUT MANIFEST                   a project (OUT.pic or OUT.logo) from a manifest
  render FILE OUT.png                  the composition as the device shows it, in a frame

FILE is a project file (".pic", ".logo"), read with every check of the window's import.
MANIFEST is JSON: {"layers": [...]}, one object per layer in tab order, as extract
writes it. "layerctl COMMAND --help" describes a command.
)";

// Given to the word list in the constructor and printed again at the end of the general help. The
// numbers have to agree with the values of ExitCode, because the commands return those cast to
// int.
const char *const exitCodesText = R"(Exit codes:
  0  success
  2  wrong command line
  3  FILE, MANIFEST, a picture or the background missing or unreadable
  4  OUT, DIR or a file in DIR cannot be written
  5  FILE refused by the reader (damaged, unknown version, beyond the limits); the reason is named
  6  MANIFEST is wrong: not JSON, or a field missing or out of range (named)
  7  a picture is refused: no complete PNG, BMP or JPEG, or larger than a layer
  8  the layers do not fit one project: more than 256, or more than 1 GiB of pixels
)";

} // namespace

LayerCtl::LayerCtl()
    : m_words(QStringLiteral("layerctl"),
              { QStringLiteral("info"), QStringLiteral("extract"), QStringLiteral("build"),
                QStringLiteral("render") },
              QLatin1String(exitCodesText))
    , m_out(stdout)
    , m_err(stderr)
{
}

int LayerCtl::run(const QStringList &arguments)
{
    QString command;
    switch (m_words.request(arguments, command)) {
    case CommandWords::Request::Command:
        break;
    case CommandWords::Request::CommandHelp:
        // Help for a command is run again as "PROGRAM COMMAND --help", so the text comes from that
        // command's own parser. value(0) yields an empty string where at(0) would assert on an
        // empty list.
        return run({ arguments.value(0), command, QStringLiteral("--help") });
    case CommandWords::Request::Help:
        m_out << generalHelp();
        m_out.flush();
        return int(ExitCode::Ok);
    case CommandWords::Request::Version:
        say(QStringLiteral("layerctl %1").arg(QCoreApplication::applicationVersion()));
        return int(ExitCode::Ok);
    case CommandWords::Request::Missing:
        return fail(ExitCode::Usage, m_words.missingCommand());
    case CommandWords::Request::Unknown:
        return fail(ExitCode::Usage, m_words.unknownCommand(command));
    }
    // Drops the program name and the command word: "layerctl info a.pic" leaves "a.pic".
    const QStringList rest = arguments.mid(2);
    if (command == QLatin1String("info"))
        return runInfo(rest);
    if (command == QLatin1String("extract"))
        return runExtract(rest);
    if (command == QLatin1String("build"))
        return runBuild(rest);
    // Reached when none of the tests above matched, so a name added to the constructor's list
    // needs its own branch before this line, or it would render.
    return runRender(rest);
}

bool LayerCtl::parse(QCommandLineParser &parser, const QString &command,
                     const QStringList &arguments, int positionals, int &code)
{
    QString help;
    QString error;
    if (m_words.parse(parser, command, arguments, positionals, 0, help, error))
        return true;
    // A false result with an empty error means that help was asked for, which ends the command
    // with success.
    if (!error.isEmpty()) {
        code = fail(ExitCode::Usage, error);
        return false;
    }
    m_out << help;
    m_out.flush();
    code = int(ExitCode::Ok);
    return false;
}

QString LayerCtl::generalHelp() const
{
    return QStringLiteral("Usage: layerctl COMMAND [options] ARGUMENTS\n"
                          "Inspects, extracts, builds and renders layerdesk project files.\n\n")
        + QLatin1String(commandsText) + QLatin1Char('\n') + QLatin1String(exitCodesText);
}

void LayerCtl::say(const QString &line)
{
    m_out << line << '\n';
    m_out.flush();
}

int LayerCtl::fail(const Failure &failure)
{
    // Pending normal output goes out first, so the error line follows it when both streams end in
    // one terminal.
    m_out.flush();
    m_err << "layerctl: " << failure.reason << '\n';
    m_err.flush();
    return int(failure.code);
}
