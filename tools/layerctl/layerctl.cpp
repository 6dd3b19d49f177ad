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
    : m_out(stdout)
    , m_err(stderr)
{
}

int LayerCtl::run(const QStringList &arguments)
{
    const QString command = arguments.value(1);
    const QStringList rest = arguments.mid(2);
    if (command == QLatin1String("info"))
        return runInfo(rest);
    if (command == QLatin1String("extract"))
        return runExtract(rest);
    if (command == QLatin1String("build"))
        return runBuild(rest);
    if (command == QLatin1String("render"))
        return runRender(rest);
    if (command == QLatin1String("-h") || command == QLatin1String("--help")
        || command == QLatin1String("help")) {
        const QString topic = rest.value(0);
        if (topic == QLatin1String("info") || topic == QLatin1String("extract")
            || topic == QLatin1String("build") || topic == QLatin1String("render"))
            return run({ arguments.value(0), topic, QStringLiteral("--help") });
        m_out << generalHelp();
        m_out.flush();
        return int(ExitCode::Ok);
    }
    if (command == QLatin1String("-v") || command == QLatin1String("--version")) {
        say(QStringLiteral("layerctl %1").arg(QCoreApplication::applicationVersion()));
        return int(ExitCode::Ok);
    }
    if (command.isEmpty())
        return fail(ExitCode::Usage, QStringLiteral("no command given (see layerctl --help)"));
    return fail(ExitCode::Usage,
                QStringLiteral("unknown command \"%1\" (see layerctl --help)").arg(command));
}

bool LayerCtl::parse(QCommandLineParser &parser, const QString &command,
                     const QStringList &arguments, int positionals, int &code)
{
    const QCommandLineOption help = parser.addHelpOption();
    if (!parser.parse(QStringList { QStringLiteral("layerctl") } + arguments)) {
        code = fail(
            ExitCode::Usage,
            QStringLiteral("%1: %2 (see layerctl %1 --help)").arg(command, parser.errorText()));
        return false;
    }
    if (parser.isSet(help)) {
        m_out << commandHelp(parser, command);
        m_out.flush();
        code = int(ExitCode::Ok);
        return false;
    }
    const int given = parser.positionalArguments().size();
    if (given != positionals) {
        code = fail(ExitCode::Usage,
                    QStringLiteral("%1: %2 arguments expected, %3 given (see layerctl %1 --help)")
                        .arg(command)
                        .arg(positionals)
                        .arg(given));
        return false;
    }
    return true;
}

QString LayerCtl::commandHelp(QCommandLineParser &parser, const QString &command) const
{
    // The parser names the program only; the usage line also names the command.
    QString text = parser.helpText();
    const int end = text.indexOf(QLatin1String(" [options]"));
    if (text.startsWith(QLatin1String("Usage: ")) && end > 0)
        text.replace(0, end, QStringLiteral("Usage: layerctl %1").arg(command));
    return text + QLatin1Char('\n') + QLatin1String(exitCodesText);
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
    m_out.flush();
    m_err << "layerctl: " << failure.reason << '\n';
    m_err.flush();
    return int(failure.code);
}
