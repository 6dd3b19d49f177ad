// The recent projects: the list kept in the settings (newest first, eight at most), the menu
// beside the import command across windows, a missing file named and dropped, and the export
// dialog opening in the last folder with the last project's name.
#include "datamodelleftovers.h"
#include "layerdesktestaccess.h"
#include "modaldriver.h"
#include "projectfixtures.h"
#include "resources/resources.h"
#include "shell/recentprojects.h"
#include "shell/recentprojectsbutton.h"
#include "shell/statusnote.h"

#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace ProjectFixtures;

class RecentProjectsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listKeepsNewest_data();
    void listKeepsNewest();
    void noteThatChangesNothingLeavesFile();
    void menuOpensAcrossWindows();
    void missingFileNamedAndDropped();
    void exportStartsAtLastProject();

private:
    QString path(const QString &name) const { return dir.filePath(name); }
    // Opens the recent projects' menu as a click on its arrow does, notes its entries and
    // clicks the one whose text starts with choose (none: the menu is closed).
    static QStringList chooseRecent(LayerDesk &desk, const QString &choose);

    QTemporaryDir dir;
    QTemporaryDir settings;
};

void RecentProjectsTest::initTestCase()
{
    QVERIFY(dir.isValid() && settings.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    initLayerdeskResources();
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("out")));
    QVERIFY(saveProject(path(QStringLiteral("two.pic")), { QSize(8, 6), QSize(5, 4) }, 1));
    QVERIFY(saveProject(path(QStringLiteral("one.logo")), { QSize(7, 3) }, 9));
}

void RecentProjectsTest::init()
{
    // Each case starts with no settings at all.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvella"),
              QStringLiteral("layerdesk"))
        .clear();
}

void RecentProjectsTest::cleanup()
{
    freeDataModelLeftovers();
}

void RecentProjectsTest::listKeepsNewest_data()
{
    // Steps: "+a b" notes a and b (one import of both), "-a" forgets a.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("newest first") << QStringList { "+a", "+b", "+c" }
                                  << QStringList { "c", "b", "a" };
    QTest::newRow("again moves to the front")
        << QStringList { "+a", "+b", "+a" } << QStringList { "a", "b" };
    QTest::newRow("one import, in its order")
        << QStringList { "+x", "+a b" } << QStringList { "a", "b", "x" };
    QTest::newRow("eight at most")
        << QStringList { "+1", "+2", "+3", "+4", "+5", "+6", "+7", "+8", "+9", "+10" }
        << QStringList { "10", "9", "8", "7", "6", "5", "4", "3" };
    QTest::newRow("the newest again")
        << QStringList { "+a", "+b", "+b" } << QStringList { "b", "a" };
    QTest::newRow("forgotten") << QStringList { "+a", "+b", "-a", "-none" } << QStringList { "b" };
}

void RecentProjectsTest::listKeepsNewest()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    for (const QString &step : steps) {
        QStringList files;
        for (const QString &name : step.mid(1).split(QLatin1Char(' ')))
            files << path(name + QStringLiteral(".pic"));
        RecentProjects recent;
        if (step.startsWith(QLatin1Char('+')))
            recent.note(files);
        else
            recent.forget(files.first());
    }
    QStringList absolute;
    for (const QString &name : expected)
        absolute << QFileInfo(path(name + QStringLiteral(".pic"))).absoluteFilePath();
    // Read back from the settings file by another reader, as the next run reads it.
    QSettings file(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvella"),
                   QStringLiteral("layerdesk"));
    QCOMPARE(file.value(QStringLiteral("RecentProjects/files")).toStringList(), absolute);
    QCOMPARE(RecentProjects().files(), absolute);
}

// The same project imported again changes neither the list nor the folder: the settings file
// is left as it is (a comment written into it by hand stays); a note that changes the list
// writes it.
void RecentProjectsTest::noteThatChangesNothingLeavesFile()
{
    const QString project = path(QStringLiteral("two.pic"));
    RecentProjects().note({ project });
    QString fileName;
    {
        QSettings file(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvella"),
                       QStringLiteral("layerdesk"));
        fileName = file.fileName();
    }
    QFile settingsFile(fileName);
    QVERIFY(settingsFile.open(QIODevice::Append | QIODevice::Text));
    settingsFile.write("; kept by hand\n");
    settingsFile.close();

    RecentProjects().note({ project });
    QVERIFY(readAll(fileName).contains("; kept by hand"));
    const QString absolute = QFileInfo(project).absoluteFilePath();
    QCOMPARE(RecentProjects().files(), QStringList { absolute });
    QCOMPARE(RecentProjects().lastFolder(), QFileInfo(absolute).absolutePath());

    const QString other = path(QStringLiteral("one.logo"));
    RecentProjects().note({ other });
    QVERIFY(!readAll(fileName).contains("; kept by hand"));
    QCOMPARE(RecentProjects().files(),
             (QStringList { QFileInfo(other).absoluteFilePath(), absolute }));
}

QStringList RecentProjectsTest::chooseRecent(LayerDesk &desk, const QString &choose)
{
    auto *button = desk.findChild<RecentProjectsButton *>();
    if (!button)
        return { QStringLiteral("no recent projects button") };
    QStringList seen;
    // The menu runs its own loop inside the click; a timer looks at it as a user would.
    auto *timer = new QTimer(&desk);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen, choose]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        timer->stop();
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            seen << action->text();
            if (!choose.isEmpty() && action->text().startsWith(choose) && action->isEnabled())
                chosen = action;
        }
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else
            menu->close();
    });
    timer->start();
    QTest::mouseClick(button, Qt::LeftButton);
    delete timer;
    return seen;
}

void RecentProjectsTest::menuOpensAcrossWindows()
{
    const QString exported = path(QStringLiteral("out/saved.pic"));
    {
        LayerDesk desk;
        desk.show();
        QVERIFY(QTest::qWaitForWindowExposed(&desk));
        LayerDeskTestAccess access(desk);
        // The arrow sits beside the import command and covers no command.
        auto *button = desk.findChild<RecentProjectsButton *>();
        QVERIFY(button && button->isVisible());
        for (int i = 1; i < 5; ++i)
            QVERIFY(!button->geometry().intersects(access.holder(i)->geometry()));
        QCOMPARE(button->geometry().left(), access.holder(1)->geometry().right() + 1);
        QCOMPARE(chooseRecent(desk, QString()), QStringList { "(无最近的项目)" });

        access.importProject({ path(QStringLiteral("two.pic")) });
        exportTo(access, exported);
        QVERIFY(QFile::exists(exported));
    }
    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    LayerDeskTestAccess access(desk);
    const QString outFolder = QDir::toNativeSeparators(QFileInfo(exported).absolutePath());
    const QString folder = QDir::toNativeSeparators(QFileInfo(path("two.pic")).absolutePath());
    QCOMPARE(chooseRecent(desk, QStringLiteral("two.pic")),
             QStringList({ "saved.pic  -  " + outFolder, "two.pic  -  " + folder }));
    QCOMPARE(titles(access), QStringList({ "OSD1", "OSD2" }));
    QCOMPARE(onlyItem(access, 1)->loadedImage().size(), QSize(5, 4));
    // The project opened goes to the front again.
    QCOMPARE(RecentProjects().files().first(), QFileInfo(path("two.pic")).absoluteFilePath());
}

void RecentProjectsTest::missingFileNamedAndDropped()
{
    const QString gone = path(QStringLiteral("gone.pic"));
    QVERIFY(QFile::copy(path(QStringLiteral("one.logo")), gone));
    RecentProjects().note({ path(QStringLiteral("one.logo")), gone });
    QVERIFY(QFile::remove(gone));

    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    LayerDeskTestAccess access(desk);
    QString shown;
    ModalDriver::clickInModal(QStringLiteral("okButton"), &shown);
    chooseRecent(desk, QStringLiteral("gone.pic"));
    QVERIFY2(shown.contains(QDir::toNativeSeparators(gone)), qPrintable(shown));
    QCOMPARE(RecentProjects().files(),
             QStringList { QFileInfo(path(QStringLiteral("one.logo"))).absoluteFilePath() });
    QCOMPARE(titles(access), QStringList { "OSD1" });
    QVERIFY(access.items(0).isEmpty());
}

void RecentProjectsTest::exportStartsAtLastProject()
{
    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    LayerDeskTestAccess access(desk);
    access.importProject({ path(QStringLiteral("one.logo")) });

    // The dialog opens in the imported project's folder with its name.
    const QString exported = path(QStringLiteral("out/copy.logo"));
    QString folderSeen;
    QString nameSeen;
    exportTo(access, exported, [&](QFileDialog *dialog) {
        folderSeen = dialog->directory().absolutePath();
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            nameSeen = edit->text();
    });
    QCOMPARE(folderSeen, QFileInfo(path(QStringLiteral("one.logo"))).absolutePath());
    QCOMPARE(nameSeen, QStringLiteral("one.logo"));
    QVERIFY(QFile::exists(exported));

    // After the export: the note says where it went; the next dialog starts there, with the
    // exported name.
    auto *note = desk.findChild<StatusNote *>();
    QVERIFY(note && note->isVisible());
    QVERIFY2(note->text().contains(QStringLiteral("copy.logo")), qPrintable(note->text()));
    QVERIFY2(
        note->toolTip().contains(QDir::toNativeSeparators(QFileInfo(exported).absoluteFilePath())),
        qPrintable(note->toolTip()));
    for (int i = 1; i < 5; ++i)
        QVERIFY(!note->geometry().intersects(access.holder(i)->geometry()));
    exportTo(access, path(QStringLiteral("again.logo")), [&](QFileDialog *dialog) {
        folderSeen = dialog->directory().absolutePath();
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            nameSeen = edit->text();
    });
    QCOMPARE(folderSeen, QFileInfo(exported).absolutePath());
    QCOMPARE(nameSeen, QStringLiteral("copy.logo"));
}

QTEST_MAIN(RecentProjectsTest)
#include "tst_recentprojects.moc"
