// Files given to the program by name: the command line's files, projects told apart from
// pictures by their magic or extension, projects imported, pictures each a layer of its own.
#include "datamodelleftovers.h"
#include "layerdesktestaccess.h"
#include "projectfixtures.h"
#include "resources/programarguments.h"
#include "resources/resources.h"

#include "exchange/projectfiletype.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ProjectFixtures;

// The fixture files are written once and shared by the data rows, which name them relative to the
// temporary folder; path() turns such a name into a full path. Rows add no files of their own, so
// they can run singly or in any order.
class OpenFilesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void commandLineFiles_data();
    void commandLineFiles();
    void projectOrPicture_data();
    void projectOrPicture();
    void opensLayers_data();
    void opensLayers();

private:
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

void OpenFilesTest::initTestCase()
{
    QVERIFY(dir.isValid());
    initLayerdeskResources();
    // Two projects (one named as something else) and two pictures.
    QVERIFY(saveProject(path(QStringLiteral("two.pic")), { QSize(8, 6), QSize(5, 4) }, 1));
    QVERIFY(saveProject(path(QStringLiteral("one.logo")), { QSize(7, 3) }, 9));
    // A byte-for-byte copy, so two.data is a project whose extension says nothing; only its
    // content can give it away.
    QVERIFY(QFile::copy(path(QStringLiteral("two.pic")), path(QStringLiteral("two.data"))));
    QVERIFY(patternImage(QSize(9, 9), 3).save(path(QStringLiteral("a.png"))));
    QVERIFY(patternImage(QSize(4, 12), 4).save(path(QStringLiteral("b.png"))));
    // A PICT-like ".pic" of another program still goes to the import, which names it.
    QVERIFY(writeAll(path(QStringLiteral("other.pic")), QByteArray(64, 'x')));
}

void OpenFilesTest::commandLineFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("files");
    // The first argument is the program itself and is not counted as a file, so a list of one
    // gives an empty result.
    QTest::newRow("none") << QStringList { "layerdesk" } << QStringList();
    QTest::newRow("files") << QStringList { "layerdesk", "a.pic", "b.png" }
                           << QStringList { "a.pic", "b.png" };
    // In the separate form the option takes two arguments: both "--lang" and "en" are dropped, and
    // only "a.pic" is left.
    QTest::newRow("language apart")
        << QStringList { "layerdesk", "--lang", "en", "a.pic" } << QStringList { "a.pic" };
    QTest::newRow("language joined")
        << QStringList { "layerdesk", "a.pic", "--lang=zh_CN" } << QStringList { "a.pic" };
    // After "--" nothing is read as an option, so "--lang" is a file name here and "x.png" is not
    // swallowed as its value.
    QTest::newRow("after --") << QStringList { "layerdesk", "--", "--lang", "x.png" }
                              << QStringList { "--lang", "x.png" };
}

void OpenFilesTest::commandLineFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    QCOMPARE(ProgramArguments::files(arguments), files);
}

void OpenFilesTest::projectOrPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("project");
    QTest::newRow("pic") << "two.pic" << true;
    QTest::newRow("logo") << "one.logo" << true;
    QTest::newRow("magic, other name") << "two.data" << true;
    QTest::newRow("picture") << "a.png" << false;
    // The content is 64 times 'x', so here the extension alone makes it a project.
    QTest::newRow("named .pic") << "other.pic" << true;
    // No such file exists, so the name has to decide, and its upper case shows that the extension
    // is matched without regard to case.
    QTest::newRow("missing .LOGO") << "none.LOGO" << true;
}

void OpenFilesTest::projectOrPicture()
{
    QFETCH(QString, name);
    QFETCH(bool, project);
    QCOMPARE(ProjectFileType::isProjectFile(path(name)), project);
}

void OpenFilesTest::opensLayers_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<QSize>>("layers"); // one per tab, in tab order
    QTest::addColumn<int>("boxes");
    QTest::newRow("project") << QStringList { "two.pic" } << QList<QSize> { { 8, 6 }, { 5, 4 } }
                             << 0;
    QTest::newRow("projects together") << QStringList { "two.data", "one.logo" }
                                       << QList<QSize> { { 8, 6 }, { 5, 4 }, { 7, 3 } } << 0;
    QTest::newRow("pictures") << QStringList { "a.png", "b.png" }
                              << QList<QSize> { { 9, 9 }, { 4, 12 } } << 0;
    // The project's layer takes the first tab although the picture was named first.
    QTest::newRow("project and picture")
        << QStringList { "a.png", "one.logo" } << QList<QSize> { { 7, 3 }, { 9, 9 } } << 0;
    // The unreadable project costs one message box and no tab, and the picture after it is still
    // opened.
    QTest::newRow("unreadable project named")
        << QStringList { "other.pic", "a.png" } << QList<QSize> { { 9, 9 } } << 1;
}

void OpenFilesTest::opensLayers()
{
    QFETCH(QStringList, names);
    QFETCH(QList<QSize>, layers);
    QFETCH(int, boxes);
    QStringList files;
    for (const QString &name : names)
        files << path(name);
    {
        LayerDesk desk;
        desk.show();
        QVERIFY(QTest::qWaitForWindowExposed(&desk));
        LayerDeskTestAccess access(desk);
        // Has to be in place before openFiles(), since the boxes it counts are raised inside that
        // call.
        MessageBoxes answered;
        desk.openFiles(files);
        QCOMPARE(answered.seen.size(), boxes);
        // Also shows that the tab a new window starts with is used: two pictures give two tabs,
        // not three.
        QCOMPARE(access.tabs()->count(), layers.size());
        for (int i = 0; i < layers.size(); ++i) {
            OSDItem *item = onlyItem(access, i);
            QVERIFY(item);
            QCOMPARE(item->loadedImage().size(), layers.at(i));
        }
    }
    // Runs after the inner block, when the window is already destroyed.
    freeDataModelLeftovers();
}

QTEST_MAIN(OpenFilesTest)
#include "tst_openfiles.moc"
