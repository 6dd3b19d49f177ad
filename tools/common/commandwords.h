#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

// The command line that our command-line tools share: "TOOL COMMAND [options] ARGUMENTS",
// the words -h/--help/help (also "help COMMAND") and -v/--version beside the commands, each
// command's --help with the tool's exit codes under it, and the count of a command's
// arguments. The texts of a wrong command line are the same in every tool.
class CommandWords {
public:
    // What the first argument asks for.
    enum class Request { Command, Help, CommandHelp, Version, Missing, Unknown };

    CommandWords(const QString &tool, const QStringList &commands, const QString &exitCodes);

    // What arguments (the program's, the program name first) ask for; command is the command
    // it names (for CommandHelp the one help is asked for).
    Request request(const QStringList &arguments, QString &command) const;

    // Parses a command's arguments. False when the command does not go on: help was asked
    // (helpText set) or the command line is wrong (error set). With repeat above 0, positionals
    // is the least count and each further group has repeat arguments.
    bool parse(QCommandLineParser &parser, const QString &command, const QStringList &arguments,
               int positionals, int repeat, QString &helpText, QString &error) const;

    // The help of a command: the parser's, its usage line naming the command, then the exit codes.
    QString commandHelp(QCommandLineParser &parser, const QString &command) const;

    // The texts of a wrong first argument.
    QString missingCommand() const;
    QString unknownCommand(const QString &command) const;

private:
    QString m_tool;
    QStringList m_commands;
    QString m_exitCodes;
};
