#include "texteditor/config.h"

#include "texteditor/texteditorlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

namespace {

const char kFileName[] = "settings.ini";
const char kGeneral[] = "General";
const char kEditor[] = "Editor";
const char kSearchReplace[] = "Search&Replace";

// Makes sure a writable file exists at path: an existing file is only opened, never
// changed; a missing one is created empty. Returns false when neither is possible.
bool ensureWritableFile(const QString &path)
{
    QFile file(path);
    if (file.exists())
        return file.open(QIODevice::ReadWrite);
    return file.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Text);
}

} // namespace

Config::Config()
    : Config(QCoreApplication::applicationDirPath())
{
}

Config::Config(const QString &directory)
    : directory(directory)
{
    settingsPath = resolveSettingsPath();
    load(readPath());
}

Config::~Config()
{
    settingsPath = resolveSettingsPath();
    save();
}

QString Config::settingsPathIn(const QString &directory)
{
    if (directory.endsWith(QLatin1Char('/')))
        return directory + QLatin1String(kFileName);
    return directory + QLatin1Char('/') + QLatin1String(kFileName);
}

void Config::reconfig(int receiver)
{
    emit reread(receiver);
}

// The file beside the executable (or in the given folder) when it can be written there,
// else the one in the user's configuration folder, so that the settings outlive the run.
QString Config::resolveSettingsPath() const
{
    const QString primary = settingsPathIn(directory);
    if (ensureWritableFile(primary))
        return primary;
    const QString userDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (!userDir.isEmpty() && QDir().mkpath(userDir)) {
        const QString fallback = settingsPathIn(userDir);
        if (ensureWritableFile(fallback)) {
            qCDebug(lcTextEditor) << "settings folder not writable, using" << fallback;
            return fallback;
        }
    }
    qCDebug(lcTextEditor) << "settings cannot be written:" << primary;
    return primary;
}

// The file beside the executable whenever it can be read, even when the settings must be
// written elsewhere; else the file that is written.
QString Config::readPath() const
{
    const QFileInfo primary(settingsPathIn(directory));
    if (primary.isFile() && primary.isReadable())
        return primary.filePath();
    return settingsPath;
}

void Config::load(const QString &path)
{
    QSettings settings(path, QSettings::IniFormat);

    settings.beginGroup(QLatin1String(kGeneral));
    recentFiles = settings.value(QStringLiteral("recentFiles")).toStringList();
    maxRecentFiles = settings.value(QStringLiteral("maxRecentFiles"), 10).toInt();
    showReadme = settings.value(QStringLiteral("showReadme"), false).toBool();
    mainWindowGeometry = settings.value(QStringLiteral("mainWindowGeometry")).toByteArray();
    mainWindowState = settings.value(QStringLiteral("mainWindoState")).toByteArray();
    settings.endGroup();

    settings.beginGroup(QLatin1String(kEditor));
    fontFamily
        = settings.value(QStringLiteral("fontFamily"), QStringLiteral("CourierNew")).toString();
    fontSize = settings.value(QStringLiteral("fontSize"), 12).toInt();
    fontStyle = settings.value(QStringLiteral("fontStyle"), QStringLiteral("Normal")).toString();
    showLineNumber = settings.value(QStringLiteral("showLineNumber"), true).toBool();
    tabIndents = settings.value(QStringLiteral("tabIndents"), false).toBool();
    autoIndent = settings.value(QStringLiteral("autoIndent"), false).toBool();
    backUnindent = settings.value(QStringLiteral("backUnindent"), false).toBool();
    spaceTabs = settings.value(QStringLiteral("spaceTabs"), true).toBool();
    indentSize = settings.value(QStringLiteral("indentSize"), 4).toInt();
    tabSize = settings.value(QStringLiteral("tabSize"), 4).toInt();
    whitespaces = settings.value(QStringLiteral("whitespaces"), false).toBool();
    settings.endGroup();

    settings.beginGroup(QLatin1String(kSearchReplace));
    findHistory = settings.value(QStringLiteral("findHistory")).toStringList();
    replaceHistory = settings.value(QStringLiteral("replaceHistory")).toStringList();
    maxHistory = settings.value(QStringLiteral("maxHistory"), 0).toInt();
    matchCase = settings.value(QStringLiteral("matchCase"), false).toBool();
    regExp = settings.value(QStringLiteral("regExp"), false).toBool();
    settings.endGroup();
}

void Config::save()
{
    findHistory.sort(Qt::CaseSensitive);
    replaceHistory.sort(Qt::CaseSensitive);

    QSettings settings(settingsPath, QSettings::IniFormat);

    settings.beginGroup(QLatin1String(kGeneral));
    settings.setValue(QStringLiteral("recentFiles"), recentFiles);
    settings.setValue(QStringLiteral("maxRecentFiles"), maxRecentFiles);
    settings.setValue(QStringLiteral("showReadme"), showReadme);
    settings.setValue(QStringLiteral("mainWindowGeometry"), mainWindowGeometry);
    settings.setValue(QStringLiteral("mainWindoState"), mainWindowState);
    settings.endGroup();

    settings.beginGroup(QLatin1String(kEditor));
    settings.setValue(QStringLiteral("fontFamily"), fontFamily);
    settings.setValue(QStringLiteral("fontSize"), fontSize);
    settings.setValue(QStringLiteral("fontStyle"), fontStyle);
    settings.setValue(QStringLiteral("showLineNumber"), showLineNumber);
    settings.setValue(QStringLiteral("tabIndents"), tabIndents);
    settings.setValue(QStringLiteral("autoIndent"), autoIndent);
    settings.setValue(QStringLiteral("backUnindent"), backUnindent);
    settings.setValue(QStringLiteral("spaceTabs"), spaceTabs);
    settings.setValue(QStringLiteral("indentSize"), indentSize);
    settings.setValue(QStringLiteral("tabSize"), tabSize);
    settings.setValue(QStringLiteral("whitespaces"), whitespaces);
    settings.endGroup();

    settings.beginGroup(QLatin1String(kSearchReplace));
    settings.setValue(QStringLiteral("findHistory"), findHistory);
    settings.setValue(QStringLiteral("maxHistory"), maxHistory);
    settings.setValue(QStringLiteral("replaceHistory"), replaceHistory);
    settings.setValue(QStringLiteral("matchCase"), matchCase);
    settings.setValue(QStringLiteral("regExp"), regExp);
    settings.endGroup();

    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCDebug(lcTextEditor) << "settings not saved:" << settingsPath;
}
