#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// Settings of the text layer editor, mirrored from "settings.ini".
//
// Constructing a Config reads the file's keys into the public members; destroying it
// writes every member back. The file lives beside the executable; when it cannot be
// written there (an installed program), the settings are written to the user's
// configuration folder (QStandardPaths::AppConfigLocation) instead, while a readable file
// beside the executable is still the one read. Failures are not reported: the values
// read, or the defaults, stay in use.
class Config : public QObject {
    Q_OBJECT

public:
    // Uses "settings.ini" in the executable's folder.
    Config();
    // Uses "settings.ini" in the given folder, with the same fallback; for tools and tests.
    explicit Config(const QString &directory);
    ~Config() override;

    // The settings file path in a folder: a single slash before "settings.ini".
    static QString settingsPathIn(const QString &directory);

    QString settingsPath;
    QByteArray mainWindowGeometry;
    QByteArray mainWindowState;
    int maxRecentFiles = 10;
    QStringList recentFiles;
    bool showReadme = false;
    QString fontFamily;
    int fontSize = 12;
    QString fontStyle;
    bool showLineNumber = true;
    bool tabIndents = false;
    bool autoIndent = false;
    bool backUnindent = false;
    bool spaceTabs = true;
    int indentSize = 4;
    int tabSize = 4;
    bool whitespaces = false;
    int maxHistory = 0;
    QStringList findHistory;
    QStringList replaceHistory;
    bool matchCase = false;
    bool regExp = false;

signals:
    void reread(int receiver);

public slots:
    // Relays a request to re-apply the settings; the value passes through unchanged.
    void reconfig(int receiver);

private:
    QString resolveSettingsPath() const;
    QString readPath() const;
    void load(const QString &path);
    void save();

    QString directory;
};
