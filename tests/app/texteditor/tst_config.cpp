/*
 * Checks how the text editor's settings travel between settings.ini, a Config object and the
 * editor window. A Config reads the file when it is built and writes it when it is destroyed, so
 * the tests put each Config in a scope of its own and look at the file after that scope ends.
 * Files to start from are written through a QSettings that is closed in the same way. The last
 * tests cover where the file lies: beside the executable, or in the user's folder when the first
 * place cannot be written.
 */
#include "resources/resources.h"
#include "texteditor/config.h"
#include "texteditor/exporttextimage.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The name the editor window puts at the front of the recent files when it opens.
const QString kDocumentName = QStringLiteral("文本编辑");

// One opening of the editor: the settings live while the window is built, then save.
void openEditor(const QString &directory)
{
    // Declared before the window, which is given a pointer to it: locals are destroyed in reverse
    // order, so the window goes first and the Config saves last.
    Config config(directory);
    ExportTextImage window(&config, nullptr);
}

QString iniPath(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("settings.ini"));
}

} // namespace

class TestConfig : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void freshFileGetsAllKeys();
    void recentFiles_data();
    void recentFiles();
    void historiesSortedAndOtherKeysKept();
    void fontStyleSetsButtons_data();
    void fontStyleSetsButtons();
    void settingsPathRule_data();
    void settingsPathRule();
    void defaultPlaceBesideExecutable();
    void userFolderWhenFolderNotWritable();
    void readOnlyFileBesideExecutableIsRead();
};

void TestConfig::initTestCase()
{
    initLayerdeskResources();
    // Points the standard user folders at test locations. Two tests below delete and write a
    // settings file there, which without this would be the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TestConfig::freshFileGetsAllKeys()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    openEditor(dir.path());

    QSettings s(iniPath(dir), QSettings::IniFormat);
    // The complete set of keys: the size comparison below rejects an extra key, and the loop a
    // missing one. A new setting needs a line here.
    const QList<QPair<QString, QVariant>> expected = {
        { "General/recentFiles", QStringList { kDocumentName } },
        { "General/maxRecentFiles", 10 },
        { "General/showReadme", false },
        { "General/mainWindowGeometry", QByteArray() },
        { "General/mainWindoState", QByteArray() },
        { "Editor/fontFamily", "CourierNew" },
        { "Editor/fontSize", 12 },
        { "Editor/fontStyle", "Normal" },
        { "Editor/showLineNumber", true },
        { "Editor/tabIndents", false },
        { "Editor/autoIndent", false },
        { "Editor/backUnindent", false },
        { "Editor/spaceTabs", true },
        { "Editor/indentSize", 4 },
        { "Editor/tabSize", 4 },
        { "Editor/whitespaces", false },
        { "Search&Replace/maxHistory", 0 },
        { "Search&Replace/findHistory", QStringList() },
        { "Search&Replace/replaceHistory", QStringList() },
        { "Search&Replace/matchCase", false },
        { "Search&Replace/regExp", false },
    };
    QCOMPARE(s.allKeys().size(), expected.size());
    for (const auto &entry : expected) {
        QVERIFY2(s.contains(entry.first), qPrintable(entry.first));
        const QVariant value = s.value(entry.first);
        // An ini file holds text, so numbers and booleans come back as strings: 12 is compared as
        // "12", false as "false". Lists and byte arrays have their own encoding, and a list of one
        // entry reads back as a plain string that toStringList() turns into a list again.
        if (entry.second.type() == QVariant::StringList)
            QCOMPARE(value.toStringList(), entry.second.toStringList());
        else if (entry.second.type() == QVariant::ByteArray)
            QCOMPARE(value.toByteArray(), entry.second.toByteArray());
        else
            QCOMPARE(value.toString(), entry.second.toString());
    }

    // Looks at the bytes because QSettings hides its escaping. A group really named "General" is
    // written as [%General], since plain [General] stands for keys without a group, and "&"
    // becomes %26.
    QFile raw(iniPath(dir));
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray text = raw.readAll();
    QVERIFY(text.contains("[%General]"));
    QVERIFY(text.contains("[Editor]"));
    QVERIFY(text.contains("[Search%26Replace]"));
    QVERIFY(text.contains("\nmainWindoState="));
}

void TestConfig::recentFiles_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("maxRecent");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("two other names") << QStringList { "a.txt", "b.txt" } << 10
                                     << QStringList { kDocumentName, "a.txt", "b.txt" };
    // The name moves from second place to the front and is not listed twice.
    QTest::newRow("name already present") << QStringList { "a.txt", kDocumentName, "b.txt" } << 10
                                          << QStringList { kDocumentName, "a.txt", "b.txt" };
    // Adding the name in front makes four entries; the limit of three drops the last, "c.txt".
    QTest::newRow("full list of three") << QStringList { "a.txt", "b.txt", "c.txt" } << 3
                                        << QStringList { kDocumentName, "a.txt", "b.txt" };
}

void TestConfig::recentFiles()
{
    QFETCH(QStringList, before);
    QFETCH(int, maxRecent);
    QFETCH(QStringList, after);

    QTemporaryDir dir;
    {
        // The block closes this QSettings, which writes its values to the file before the editor
        // opens it.
        QSettings s(iniPath(dir), QSettings::IniFormat);
        s.setValue("General/recentFiles", before);
        s.setValue("General/maxRecentFiles", maxRecent);
    }
    openEditor(dir.path());

    QSettings s(iniPath(dir), QSettings::IniFormat);
    QCOMPARE(s.value("General/recentFiles").toStringList(), after);
    QCOMPARE(s.value("General/maxRecentFiles").toInt(), maxRecent);
}

// Uses a Config without a window, so the sorting seen here belongs to its saving alone.
void TestConfig::historiesSortedAndOtherKeysKept()
{
    QTemporaryDir dir;
    {
        QSettings s(iniPath(dir), QSettings::IniFormat);
        s.setValue("Search&Replace/findHistory", QStringList { "b", "a", "Z" });
        s.setValue("Search&Replace/replaceHistory", QStringList { "y", "X", "x" });
        s.setValue("Editor/wordWrap", "kept");
    }
    {
        Config config(dir.path());
        // Loading keeps the file's order; the lists are sorted only on the way out.
        QCOMPARE(config.findHistory, (QStringList { "b", "a", "Z" }));
    }
    QSettings s(iniPath(dir), QSettings::IniFormat);
    // Capitals sort before small letters, hence "Z" ahead of "a". All three entries survive
    // although no maxHistory is set and its default is 0, so 0 does not empty the list.
    QCOMPARE(s.value("Search&Replace/findHistory").toStringList(), (QStringList { "Z", "a", "b" }));
    QCOMPARE(s.value("Search&Replace/replaceHistory").toStringList(),
             (QStringList { "X", "x", "y" }));
    // A key that Config does not know: saving sets its own keys and leaves the rest of the file
    // alone.
    QCOMPARE(s.value("Editor/wordWrap").toString(), QStringLiteral("kept"));
}

void TestConfig::fontStyleSetsButtons_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    QTest::newRow("Normal") << "Normal" << false << false;
    QTest::newRow("Bold") << "Bold" << true << false;
    QTest::newRow("Italic") << "Italic" << false << true;
    QTest::newRow("Bold Italic") << "Bold Italic" << true << true;
    // Style names are matched exactly, case included. "bold" is none of the four above, and such
    // text checks both buttons.
    QTest::newRow("other text checks both") << "bold" << true << true;
}

void TestConfig::fontStyleSetsButtons()
{
    QFETCH(QString, style);
    QFETCH(bool, bold);
    QFETCH(bool, italic);

    QTemporaryDir dir;
    {
        QSettings s(iniPath(dir), QSettings::IniFormat);
        s.setValue("Editor/fontStyle", style);
    }
    Config config(dir.path());
    // Built here and not through openEditor(), because the buttons have to be read while the
    // window still exists.
    ExportTextImage window(&config, nullptr);
    QCOMPARE(window.findChild<QAction *>("actionTextBold")->isChecked(), bold);
    QCOMPARE(window.findChild<QAction *>("actionTextItalic")->isChecked(), italic);
    QVERIFY(!window.findChild<QAction *>("actionTextUnderline")->isChecked());
}

void TestConfig::settingsPathRule_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("path");

    QTest::newRow("no trailing slash") << "/opt/layerdesk"
                                       << "/opt/layerdesk/settings.ini";
    QTest::newRow("trailing slash") << "/opt/layerdesk/"
                                    << "/opt/layerdesk/settings.ini";
    // The root already ends in a slash, so none is added and the result is not "//settings.ini".
    QTest::newRow("root") << "/"
                          << "/settings.ini";
}

void TestConfig::settingsPathRule()
{
    QFETCH(QString, directory);
    QFETCH(QString, path);
    QCOMPARE(Config::settingsPathIn(directory), path);
}

void TestConfig::defaultPlaceBesideExecutable()
{
    const QString expected = QCoreApplication::applicationDirPath() + "/settings.ini";
    // Noted before the Config creates the file, so that the cleanup removes only a file this test
    // made. The test needs a writable executable folder; otherwise the path would be the user's.
    const bool existed = QFile::exists(expected);
    {
        Config config;
        QCOMPARE(config.settingsPath, expected);
    }
    QVERIFY(QFile::exists(expected));
    if (!existed)
        QFile::remove(expected);
}

void TestConfig::userFolderWhenFolderNotWritable()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder below a plain file can never be created, whoever runs the test.
    const QString unwritable = dir.filePath("blocker/bin");
    const QString userFile
        = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/settings.ini";
    // Clears what an earlier run may have left, which would otherwise be read in place of the
    // defaults.
    QFile::remove(userFile);

    {
        Config config(unwritable);
        QCOMPARE(config.settingsPath, userFile);
        // The Config is still alive here, so the file is created when it is built, not first when
        // it saves.
        QVERIFY(QFile::exists(userFile));
        config.maxRecentFiles = 7;
    }
    {
        Config config(unwritable);
        // The default is 10, so 7 can only come from the user's file: the second Config falls back
        // to the same place and reads what the first one saved.
        QCOMPARE(config.maxRecentFiles, 7);
    }
    QVERIFY(QFile::remove(userFile));
}

// Makes a file impossible to write while it lives, also for root (immutable where permissions
// do not bind); works() is false when this system offers no way.
class Unwritable {
public:
    explicit Unwritable(const QString &path)
        : path(path)
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // Permission bits do not stop root. If the file can still be opened for writing, the
        // immutable attribute is tried as well.
        if (writable())
            QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("+i"), path });
    }
    ~Unwritable()
    {
        // The attribute goes first, because an immutable file refuses a change of permissions.
        // Without this the temporary folder could not be removed.
        QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-i"), path });
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    bool works() const { return !writable(); }

private:
    bool writable() const
    {
        QFile probe(path);
        // Opening for reading and writing does not truncate, so the probe leaves the content as it
        // was.
        return probe.open(QIODevice::ReadWrite);
    }
    QString path;
};

// A settings file beside the executable that cannot be written is still read; the settings
// are written to the user's folder, and the file beside the executable stays as it was.
void TestConfig::readOnlyFileBesideExecutableIsRead()
{
    QTemporaryDir dir;
    const QString beside = iniPath(dir);
    {
        QSettings settings(beside, QSettings::IniFormat);
        settings.setValue(QStringLiteral("General/maxRecentFiles"), 3);
        settings.setValue(QStringLiteral("Editor/fontStyle"), QStringLiteral("Bold"));
    }
    const QByteArray before = [&beside] {
        QFile file(beside);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QString userFile
        = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/settings.ini";
    QFile::remove(userFile);
    {
        // Declared before the Config and so destroyed after it, which keeps the file locked during
        // the save. A skip leaves the block too and unlocks the file.
        const Unwritable lock(beside);
        if (!lock.works())
            QSKIP("this system cannot make a file unwritable");
        Config config(dir.path());
        QCOMPARE(config.settingsPath, userFile);
        // The path already names the user's file, yet the value 3 comes from the file beside the
        // executable: reading and writing use different places here.
        QCOMPARE(config.maxRecentFiles, 3);
        QCOMPARE(config.fontStyle, QStringLiteral("Bold"));
        config.maxRecentFiles = 5;
        // The settings are saved here, while the file beside the executable is still locked.
    }
    QFile file(beside);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QSettings saved(userFile, QSettings::IniFormat);
    // The changed value 5 went to the user's file, while the bytes compared above still hold 3.
    QCOMPARE(saved.value(QStringLiteral("General/maxRecentFiles")).toInt(), 5);
    // Never changed in the test, so the save carries over everything that was read, not just the
    // edited value.
    QCOMPARE(saved.value(QStringLiteral("Editor/fontStyle")).toString(), QStringLiteral("Bold"));
    QVERIFY(QFile::remove(userFile));
}

QTEST_MAIN(TestConfig)
#include "tst_config.moc"
