// Closing the window asks first while the composition changed since the last export or
// import; the changed state follows the undo history's clean state.
#include "undofixture.h"

#include "resources/resources.h"

#include "datamode.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <functional>

using namespace UndoFixture;

class CloseQuestionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void unchangedClosesAtOnce();
    void changedAsks_data();
    void changedAsks();
    void undoBackToExportIsUnchanged();
    void importOverChangedAsks_data();
    void importOverChangedAsks();

private:
    struct Answer {
        bool asked = false;
        bool noHadFocus = false;
        QString text;
    };
    // Answers the next question box with the button of that name, once the box has given
    // its focused button the keyboard. The returned wait is cancelled by deleting it.
    static QPointer<QTimer> answer(const QString &button, Answer *seen);
    // Closes the window where no question is expected: a question would be answered "否"
    // and seen inside the close, after which the wait is cancelled.
    void closeWithoutQuestion(LayerDesk &desk);
    void exportTo(LayerDeskTestAccess &access, const QString &path);
    // "导入" and path chosen in its dialog; then runs once the dialog has been answered.
    static void importFrom(LayerDeskTestAccess &access, const QString &path,
                           std::function<void()> then = {});

    QTemporaryDir dir;
    QString picture;
};

void CloseQuestionTest::initTestCase()
{
    initLayerdeskResources();
    QVERIFY(dir.isValid());
    picture = writePicture(dir.filePath("a.png"), QSize(60, 40), 7);
}

void CloseQuestionTest::cleanup()
{
    DataMode::getInstance()->clearDataModel();
}

QPointer<QTimer> CloseQuestionTest::answer(const QString &button, Answer *seen)
{
    // Long enough for a loaded, sanitized run; a wait that is not needed is cancelled.
    const int timeoutMs = 60000;
    return ModalDriver::whenModal(
        [button, seen](QWidget *modal) {
            seen->asked = true;
            auto *no = modal->findChild<QAbstractButton *>(QStringLiteral("noButton"));
            // The box is visible before the window system has activated it and the focus
            // reached its button: wait for that state.
            seen->noHadFocus = no
                && QTest::qWaitFor([no]() { return QApplication::focusWidget() == no; }, 20000);
            for (QLabel *label : modal->findChildren<QLabel *>())
                seen->text += label->text();
            if (auto *choice = modal->findChild<QAbstractButton *>(button))
                QTest::mouseClick(choice, Qt::LeftButton);
            else
                modal->close();
        },
        timeoutMs);
}

void CloseQuestionTest::closeWithoutQuestion(LayerDesk &desk)
{
    Answer seen;
    QPointer<QTimer> wait = answer(QStringLiteral("noButton"), &seen);
    // A question is modal: it would be shown, and answered, before close() returns.
    QVERIFY(desk.close());
    delete wait.data();
    QVERIFY(!seen.asked);
    QVERIFY(!desk.isVisible());
}

void CloseQuestionTest::exportTo(LayerDeskTestAccess &access, const QString &path)
{
    ModalDriver::whenModal([path](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (edit)
            edit->setText(path);
        ModalDriver::pressFileDialogButton(modal, QDialogButtonBox::Save);
    });
    QTest::mouseClick(access.exportButton(), Qt::LeftButton);
    QTRY_VERIFY(QFile::exists(path));
}

void CloseQuestionTest::importFrom(LayerDeskTestAccess &access, const QString &path,
                                   std::function<void()> then)
{
    ModalDriver::chooseFileInModal(path, then);
    QTest::mouseClick(access.importButton(), Qt::LeftButton);
}

void CloseQuestionTest::unchangedClosesAtOnce()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    closeWithoutQuestion(desk);
}

void CloseQuestionTest::changedAsks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("closes");
    QTest::newRow("no keeps the window") << QStringLiteral("noButton") << false;
    QTest::newRow("yes closes without export") << QStringLiteral("yesButton") << true;
}

void CloseQuestionTest::changedAsks()
{
    QFETCH(QString, button);
    QFETCH(bool, closes);
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    user.loadPicture(picture);
    Answer seen;
    const QPointer<QTimer> wait = answer(button, &seen);
    QCOMPARE(desk.close(), closes);
    delete wait.data();
    QVERIFY(seen.asked);
    QVERIFY(seen.noHadFocus);
    QVERIFY(seen.text.contains(QStringLiteral("是否不导出直接关闭")));
    QCOMPARE(desk.isVisible(), !closes);
    QVERIFY(user.layer());
}

void CloseQuestionTest::undoBackToExportIsUnchanged()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    user.loadPicture(picture);
    QVERIFY(access.compositionChanged());
    exportTo(access, dir.filePath("saved.pic"));
    QVERIFY(!access.compositionChanged());
    user.pickAt(QPoint(3, 3));
    QVERIFY(access.compositionChanged());
    user.undo();
    QVERIFY(!access.compositionChanged());
    // Undoing past the export changes it again.
    user.undo();
    QVERIFY(access.compositionChanged());
    user.redo();
    closeWithoutQuestion(desk);
}

void CloseQuestionTest::importOverChangedAsks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("no keeps the work") << QStringLiteral("noButton") << false;
    QTest::newRow("yes imports") << QStringLiteral("yesButton") << true;
}

// Two keyed tabs never exported, then "导入" of a project: the import asks first, as the close
// does; "否" keeps both tabs, their history and the changed state.
void CloseQuestionTest::importOverChangedAsks()
{
    QFETCH(QString, button);
    QFETCH(bool, replaced);
    const QString project = dir.filePath(QStringLiteral("other-%1.pic").arg(replaced));
    {
        LayerDesk other;
        LayerDeskTestAccess access(other);
        User user(access);
        user.show();
        user.loadPicture(writePicture(dir.filePath("b.png"), QSize(30, 20), 90));
        exportTo(access, project);
    }
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    User user(access);
    user.show();
    user.loadPicture(picture);
    user.pickAt(QPoint(3, 3));
    emit access.tabs()->notifyAddTable(0);
    user.loadPicture(picture);
    user.pickAt(QPoint(5, 2));
    const QList<OSDItem *> layers = { access.items(0).value(0), access.items(1).value(0) };
    const int steps = access.history()->stack()->count();

    Answer seen;
    importFrom(access, project, [&seen, button]() { answer(button, &seen); });
    QTRY_VERIFY(seen.asked);
    QVERIFY(seen.noHadFocus);
    QVERIFY2(seen.text.contains(QStringLiteral("是否不导出直接导入")), qPrintable(seen.text));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    if (replaced) {
        QCOMPARE(access.tabs()->count(), 1);
        QVERIFY(access.items(0).value(0) && !layers.contains(access.items(0).value(0)));
        QVERIFY(!access.compositionChanged());
        return;
    }
    QCOMPARE(access.tabs()->count(), 2);
    QCOMPARE(access.items(0).value(0), layers.at(0));
    QCOMPARE(access.items(1).value(0), layers.at(1));
    QCOMPARE(access.history()->stack()->count(), steps);
    QVERIFY(access.compositionChanged());
    user.undo();
    QCOMPARE(access.history()->stack()->index(), steps - 1);
    // Still changed, so the close asks too.
    Answer closing;
    answer(QStringLiteral("noButton"), &closing);
    QVERIFY(!desk.close());
    QVERIFY(closing.asked);
}

QTEST_MAIN(CloseQuestionTest)
#include "tst_closequestion.moc"
