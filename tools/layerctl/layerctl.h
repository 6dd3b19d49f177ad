#pragma once

#include "commandwords.h"
#include "exitcode.h"

#include <QStringList>
#include <QTextStream>

class QCommandLineParser;
class ProjectLayers;

// The layerctl commands: "info", "extract", "build" and "render" over project files (".pic",
// ".logo"), on the libraries and classes the window uses. Each command has its own parser and
// --help; every failure ends with one line on the error stream and an exit code of its kind
// (exitcode.h).
class LayerCtl {
public:
    LayerCtl();

    // Runs the command line (program name first) and returns the exit code.
    int run(const QStringList &arguments);

private:
    int runInfo(const QStringList &arguments);
    int runExtract(const QStringList &arguments);
    int runBuild(const QStringList &arguments);
    int runRender(const QStringList &arguments);

    // Parses arguments for command; false with code set when the command should end (help
    // shown, or a usage error). Exactly positionals positional arguments are expected.
    bool parse(QCommandLineParser &parser, const QString &command, const QStringList &arguments,
               int positionals, int &code);
    QString generalHelp() const;

    void say(const QString &line);
    int fail(const Failure &failure);
    int fail(ExitCode code, const QString &reason) { return fail(Failure { code, reason }); }

    CommandWords m_words;
    QTextStream m_out;
    QTextStream m_err;
};
