// The commands' keys, typed as a user types them: the desktop's open, save and save-as keys,
// the keys of a new picture and text layer, Delete for the current tab with the tab's
// question; a field that uses a key itself keeps it.
#include "datamodelleftovers.h"
#include "layerdesktestaccess.h"
#include "modaldriver.h"
#include "projectfixtures.h"
#include "resources/resources.h"
#include "shell/statusnote.h"

#include "spinboxex.h"

#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace ProjectFixtures;

// Each test builds its own window; what they share is the folder of pictures and the redirected
// settings. Dialogs run inside the key press that opens them, so whatever answers a dialog is set
// up before the key is sent.
class ShortcutsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void keyOpensDialog_data();
    void keyOpensDialog();
    void textKeyOpensEditor();
    void deleteAsks_data();
    void deleteAsks();
    void saveWritesLastExportAgain();

private:
    QString path(const QString &name) const { return dir.filePath(name); }
    static void showActive(LayerDesk &desk);

    QTemporaryDir dir;
    QTemporaryDir settings;
};

void ShortcutsTest::initTestCase()
{
    QVERIFY(dir.isValid() && settings.isValid());
    // Comes before any window is built, because the path applies to QSettings objects made
    // afterwards; the user's own settings stay out of the test.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    initLayerdeskResources();
    QVERIFY(patternImage(QSize(9, 9), 3).save(path(QStringLiteral("a.png"))));
    QVERIFY(patternImage(QSize(4, 12), 4).save(path(QStringLiteral("b.png"))));
}

// Qt Test calls this after every data row, failed ones too. By then the test function has returned
// and its windows are gone.
void ShortcutsTest::cleanup()
{
    freeDataModelLeftovers();
}

// Window shortcuts fire only in the active window, so being shown is not enough: the tests wait
// for activation before they send a key.
void ShortcutsTest::showActive(LayerDesk &desk)
{
    desk.show();
    desk.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&desk));
}

void ShortcutsTest::keyOpensDialog_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("title");
    QTest::newRow("open imports") << int(Qt::Key_O) << int(Qt::ControlModifier) << "导入文件";
    QTest::newRow("save as asks") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << "导出文件";
    // A new window has no earlier export to write to, so the plain save key asks for a file just
    // as save-as does. saveWritesLastExportAgain() covers the case where there is one.
    QTest::newRow("save before an export asks")
        << int(Qt::Key_S) << int(Qt::ControlModifier) << "导出文件";
    QTest::newRow("new picture layer")
        << int(Qt::Key_P) << int(Qt::ControlModifier | Qt::ShiftModifier) << "Open File";
}

void ShortcutsTest::keyOpensDialog()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, title);
    LayerDesk desk;
    showActive(desk);
    QString seen;
    // Set before the key is sent: keyClick() does not return until the dialog is closed, so a
    // later line could not close it.
    ModalDriver::whenModal([&seen](QWidget *modal) {
        seen = modal->windowTitle();
        ModalDriver::pressFileDialogButton(modal, QDialogButtonBox::Cancel);
    });
    QTest::keyClick(&desk, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The dialog runs inside the key's command, so it has come and gone by now.
    QCOMPARE(seen, title);
    // Cancelling leaves the window with its single starting tab, also for the key of a new picture
    // layer.
    QCOMPARE(LayerDeskTestAccess(desk).tabs()->count(), 1);
}

void ShortcutsTest::textKeyOpensEditor()
{
    LayerDesk desk;
    showActive(desk);
    LayerDeskTestAccess access(desk);
    // No editor exists before the key, so the one found afterwards was made by it. Unlike the
    // dialogs, it is still open when keyClick() returns, and nothing has to answer it.
    QVERIFY(!access.textEditor());
    QTest::keyClick(&desk, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(access.textEditor());
    QVERIFY(access.textEditor()->isVisible());
}

void ShortcutsTest::deleteAsks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("inField"); // the keyboard in the panel's X field
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("yes removes") << "yesButton" << false << "是否要删除OSD2 ?"
                                 << QStringList { "OSD1" };
    QTest::newRow("no keeps") << "noButton" << false << "是否要删除OSD2 ?"
                              << QStringList { "OSD1", "OSD2" };
    // The driver would answer "yes" if a question came up, so a Delete that slipped past the field
    // would show twice: in the question and in the missing OSD2.
    QTest::newRow("a field keeps Delete")
        << "yesButton" << true << "" << QStringList { "OSD1", "OSD2" };
}

void ShortcutsTest::deleteAsks()
{
    QFETCH(QString, button);
    QFETCH(bool, inField);
    QFETCH(QString, question);
    QFETCH(QStringList, titles);
    LayerDesk desk;
    showActive(desk);
    LayerDeskTestAccess access(desk);
    // Asks for a new tab through the signal of the tab widget. The new tab becomes current, which
    // is why the question names OSD2.
    emit access.tabs()->notifyAddTable(0);
    QCOMPARE(access.tabs()->currentIndex(), 1);
    QWidget *target = &desk;
    if (inField) {
        // The field takes the keyboard while its tab shows a layer.
        QVERIFY(access.loadPicture(path(QStringLiteral("a.png"))));
        SpinBoxEx *field = access.positionXSpin();
        QVERIFY(field->isEnabled());
        field->setFocus();
        // Focus can arrive later through the event loop, so this retries instead of checking once.
        QTRY_VERIFY(field->hasFocus());
        target = field;
    }
    QString seen;
    // The QPointer turns null if the timer deletes itself after a dialog, and the delete below
    // then does nothing. When no dialog comes, that delete stops the timer before the captured
    // local goes out of scope.
    QPointer<QTimer> driver = ModalDriver::whenModal([&seen, button](QWidget *modal) {
        if (auto *label = modal->findChild<QLabel *>(QStringLiteral("textLabel")))
            seen = label->text();
        if (auto *answer = modal->findChild<QAbstractButton *>(button))
            QTest::mouseClick(answer, Qt::LeftButton);
    });
    QTest::keyClick(target, Qt::Key_Delete);
    delete driver;
    QCOMPARE(seen, question);
    QCOMPARE(ProjectFixtures::titles(access), titles);
}

// Exports once through the dialog, changes the layer, saves with the plain key and reads the file
// back in a second window.
void ShortcutsTest::saveWritesLastExportAgain()
{
    const QString project = path(QStringLiteral("again.pic"));
    LayerDesk desk;
    showActive(desk);
    LayerDeskTestAccess access(desk);
    QVERIFY(access.loadPicture(path(QStringLiteral("a.png"))));
    answerFileDialog(project, QDialogButtonBox::Save);
    QTest::keyClick(&desk, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QFile::exists(project));
    auto *note = desk.findChild<StatusNote *>();
    QVERIFY(note && note->isVisible());
    QVERIFY2(note->toolTip().contains(QDir::toNativeSeparators(project)),
             qPrintable(note->toolTip()));

    // Another picture in the layer; the save key writes it to the same file, asking nothing.
    QVERIFY(access.loadPicture(path(QStringLiteral("b.png"))));
    // Makes sure there is something to save, so that the unchanged state checked after the save
    // key is the work of that save.
    QVERIFY(access.compositionChanged());
    QString asked;
    QPointer<QTimer> driver = ModalDriver::whenModal([&asked](QWidget *modal) {
        asked = modal->windowTitle();
        // Closes a dialog that should not have come, so the test fails on its title instead of
        // waiting forever.
        modal->close();
    });
    // The offscreen platform gives the window no focus back after a dialog; a user's click would.
    showActive(desk);
    // An X typed but not yet confirmed is saved too.
    SpinBoxEx *field = access.positionXSpin();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // Selects the old number, so that the typed "25" replaces it instead of being added to its
    // digits.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("25"));
    // Sent to the field with no Enter or change of focus in between, so the save itself has to
    // take in the typed number.
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    delete driver;
    QCOMPARE(asked, QString());
    QVERIFY(!access.compositionChanged());

    // A fresh window knows only what the file holds, so the checks below cannot pass on the first
    // window's memory.
    LayerDesk reader;
    LayerDeskTestAccess readerAccess(reader);
    readerAccess.importProject({ project });
    OSDItem *item = onlyItem(readerAccess, 0);
    QVERIFY(item);
    // The size tells the two exports apart: 4 x 12 is b.png, while a file left from the first
    // export would give 9 x 9. Both sides need the same pixel format, as QImage compares that too.
    QCOMPARE(asRgb32(item->loadedImage()), patternImage(QSize(4, 12), 4));
    QCOMPARE(item->pos(), QPointF(25, 0));
}

QTEST_MAIN(ShortcutsTest)
#include "tst_shortcuts.moc"
