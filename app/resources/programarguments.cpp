/*
 * Scans the arguments once from index 1, with a flag that ends option matching after the first
 * "--".
 */
#include "resources/programarguments.h"

QStringList ProgramArguments::files(const QStringList &arguments)
{
    QStringList files;
    bool optionsEnd = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!optionsEnd && argument == QLatin1String("--")) {
            optionsEnd = true;
        } else if (!optionsEnd && argument == QLatin1String("--lang")) {
            // Skips the value even when it is "--"; if "--lang" comes last, the loop just ends.
            ++i; // its value
        } else if (!optionsEnd && argument.startsWith(QLatin1String("--lang="))) {
            continue;
        } else if (!argument.isEmpty()) {
            files << argument;
        }
    }
    return files;
}
