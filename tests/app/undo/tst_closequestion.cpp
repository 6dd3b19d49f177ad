// Closing the window asks first while the composition changed since the last export or
// import; the changed state follows the undo history's clean state.
#include "undofixture.h"

#include "resources/resources.h"

#include "datamode.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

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

QTEST_MAIN(CloseQuestionTest)
#include "tst_closequestion.moc"
