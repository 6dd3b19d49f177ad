#pragma once

#include <QStringList>

// The files named on the program's command line: every argument after the program's name
// that is not one of its options ("--lang NAME", "--lang=NAME"); after "--" every argument is
// a file. Qt's own options are taken out by QApplication before.
class ProgramArguments {
public:
    static QStringList files(const QStringList &arguments);
};
