/*
 * Sorts a command line by its first word, then checks one command's arguments against a count.
 * request() runs first and hands back the command name that parse() and commandHelp() put into
 * their texts. Nothing is printed or exited here: answers come back as return values and out
 * parameters, so the caller decides what to show. The tool name, the commands and the exit code
 * text are set in the constructor and only read afterwards.
 */
#include "commandwords.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

CommandWords::CommandWords(const QString &tool, const QStringList &commands,
                           const QString &exitCodes)
    : m_tool(tool)
    , m_commands(commands)
    , m_exitCodes(exitCodes)
{
}

CommandWords::Request CommandWords::request(const QStringList &arguments, QString &command) const
{
    // value() gives an empty string past the end of the list, so a bare program name ends as
    // Missing.
    command = arguments.value(1);
    // Commands are tested first, so a tool with a command of its own called "help" gets that
    // command.
    if (m_commands.contains(command))
        return Request::Command;
    if (command == QLatin1String("-h") || command == QLatin1String("--help")
        || command == QLatin1String("help")) {
        const QString topic = arguments.value(2);
        // "help" followed by a word that is no command falls through to the general help.
        if (m_commands.contains(topic)) {
            command = topic;
            return Request::CommandHelp;
        }
        return Request::Help;
    }
    if (command == QLatin1String("-v") || command == QLatin1String("--version"))
        return Request::Version;
    return command.isEmpty() ? Request::Missing : Request::Unknown;
}

bool CommandWords::parse(QCommandLineParser &parser, const QString &command,
                         const QStringList &arguments, int positionals, int repeat,
                         QString &helpText, QString &error) const
{
    // The help option has to be added before parsing, or -h and --help would be refused as
    // unknown.
    const QCommandLineOption help = parser.addHelpOption();
    // parse() returns on an error, where process() would end the program. The parser skips the
    // first element as the program name, so the tool name goes in front; a command word left in
    // arguments would count as a positional.
    if (!parser.parse(QStringList { m_tool } + arguments)) {
        // One arg() call with three strings fills the places in a single pass, so a "%3" typed by
        // the user and quoted in the error text stays as it is.
        error
            = QStringLiteral("%1: %2 (see %3 %1 --help)").arg(command, parser.errorText(), m_tool);
        return false;
    }
    // Help is tested before the counts, so "--help" works without the required arguments.
    if (parser.isSet(help)) {
        helpText = commandHelp(parser, command);
        return false;
    }
    const int given = parser.positionalArguments().size();
    // With positionals 2 and repeat 2, counts 2, 4 and 6 pass and 3 fails (1 % 2 is 1). The least
    // count needs its own test: for 0 given, -2 % 2 is 0 and would pass.
    if (repeat > 0 && (given < positionals || (given - positionals) % repeat != 0)) {
        error = QStringLiteral("%1: %2 arguments, and %3 more for each further one, "
                               "expected; %4 given (see %5 %1 --help)")
                    .arg(command)
                    .arg(positionals)
                    .arg(repeat)
                    .arg(given)
                    .arg(m_tool);
        return false;
    }
    if (repeat == 0 && given != positionals) {
        error = QStringLiteral("%1: %2 arguments expected, %3 given (see %4 %1 --help)")
                    .arg(command)
                    .arg(positionals)
                    .arg(given)
                    .arg(m_tool);
        return false;
    }
    return true;
}

QString CommandWords::commandHelp(QCommandLineParser &parser, const QString &command) const
{
    // The parser names the program only; the usage line also names the command.
    QString text = parser.helpText();
    // Replaces just the text before " [options]", so the option and argument part of the usage
    // line stays. A help text of another shape, such as a translated one, is left unchanged.
    const int end = text.indexOf(QLatin1String(" [options]"));
    if (text.startsWith(QLatin1String("Usage: ")) && end > 0)
        text.replace(0, end, QStringLiteral("Usage: %1 %2").arg(m_tool, command));
    return text + QLatin1Char('\n') + m_exitCodes;
}

QString CommandWords::missingCommand() const
{
    return QStringLiteral("no command given (see %1 --help)").arg(m_tool);
}

QString CommandWords::unknownCommand(const QString &command) const
{
    return QStringLiteral("unknown command \"%1\" (see %2 --help)").arg(command, m_tool);
}
