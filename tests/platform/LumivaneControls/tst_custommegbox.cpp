/*
 * Opens the modal message boxes through their static functions and checks what they showed and
 * returned. Those functions block until the box closes, so each test first registers a callback
 * with ModalDriver; it runs while the box is open, reads its labels and buttons by object name,
 * and then answers it by click or key. The callback leaves its findings in variables of the test,
 * which are checked only after the blocking call has returned. The tests thus depend on the object
 * names and on the callback being registered first.
 */
#include "custommegbox.h"

#include "modaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// What the dialog showed, read while it was open.
struct Seen {
    bool found = false;
    bool modal = false;
    QString objectName;
    QString title;
    QString text;
    QStringList buttons;
};

// Reads the open dialog, then clicks the named button or presses "<Escape>" or "<Return>".
void answerWith(const QString &buttonName, Seen *seen)
{
    // The callback runs after this function has returned, so the button name is captured by value.
    // The Seen object is captured as a pointer and must stay alive until the box has closed; the
    // callers keep it on their stack across the blocking call.
    ModalDriver::whenModal([buttonName, seen](QWidget *modal) {
        seen->found = true;
        seen->modal = modal->isModal();
        seen->objectName = modal->objectName();
        if (auto *title = modal->findChild<QLabel *>(QStringLiteral("titleLabel")))
            seen->title = title->text();
        if (auto *text = modal->findChild<QLabel *>(QStringLiteral("textLabel")))
            seen->text = text->text();
        // The fixed order yes, no, ok makes the list comparable whatever order the dialog creates
        // its buttons in; names that are not found are left out, so a one-button box gives just
        // "okButton=OK".
        for (const char *name : { "yesButton", "noButton", "okButton" }) {
            if (auto *button = modal->findChild<QAbstractButton *>(QLatin1String(name)))
                seen->buttons << QLatin1String(name) + QLatin1Char('=') + button->text();
        }
        if (buttonName == QLatin1String("<Escape>") || buttonName == QLatin1String("<Return>")) {
            // The key goes to the dialog itself and not to a chosen button, so the dialog decides
            // which answer it stands for.
            QTest::keyClick(
                modal, buttonName == QLatin1String("<Escape>") ? Qt::Key_Escape : Qt::Key_Return);
            return;
        }
        if (auto *button = modal->findChild<QAbstractButton *>(buttonName))
            QTest::mouseClick(button, Qt::LeftButton);
    });
}

// Pixels of the button's focus ring: the bright colour on the ring's path, a few pixels
// inside the left edge at mid height.
int brightRingPixels(QAbstractButton *button)
{
    // Only columns 1 to 4 of the middle row are read, so the caption in the centre cannot count.
    // All three channels must exceed 230: (231, 231, 231) counts, while a coloured pixel such as
    // (255, 255, 230) does not.
    const QImage image = button->grab().toImage();
    const int y = image.height() / 2;
    int bright = 0;
    for (int x = 1; x <= 4 && x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 230 && c.green() > 230 && c.blue() > 230)
            ++bright;
    }
    return bright;
}

} // namespace

class TestCustomMegBox : public QObject {
    Q_OBJECT

private slots:
    void question_data();
    void question();
    void singleButtonBoxes_data();
    void singleButtonBoxes();
    void focusedAnswerLooksFocused();
};

void TestCustomMegBox::question_data()
{
    QTest::addColumn<bool>("withParent");
    QTest::addColumn<QString>("click");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("yes") << true << "yesButton" << true;
    QTest::newRow("no") << true << "noButton" << false;
    QTest::newRow("close button") << true << "closeButton" << false;
    QTest::newRow("escape") << true << "<Escape>" << false;
    // Return must give the same result as "noButton", so a hasty key press deletes nothing.
    QTest::newRow("return takes the safe answer") << true << "<Return>" << false;
    QTest::newRow("yes without parent") << false << "yesButton" << true;
    QTest::newRow("no without parent") << false << "noButton" << false;
}

void TestCustomMegBox::question()
{
    QFETCH(bool, withParent);
    QFETCH(QString, click);
    QFETCH(bool, confirmed);

    QWidget window;
    if (withParent) {
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    Seen seen;
    answerWith(click, &seen);
    // A markup-like title must show as written.
    const QString text = QStringLiteral("是否要删除OSD2 <b>?</b>");
    const int answer
        = CustomMegBox::questionMessageBox(withParent ? &window : nullptr, QStringLiteral("提示"),
                                           text, QStringLiteral("是"), QStringLiteral("否"));
    // Checked first, because the other fields keep their empty defaults when no dialog was read.
    QVERIFY(seen.found);
    QCOMPARE(answer != 0, confirmed);
    QVERIFY(seen.modal);
    QCOMPARE(seen.objectName, QStringLiteral("CustomMegBox"));
    QCOMPARE(seen.title, QStringLiteral("提示"));
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.buttons, QStringList({ "yesButton=是", "noButton=否" }));
    // The box must be gone once the call returns; one left open would block the window and the
    // tests after it.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestCustomMegBox::singleButtonBoxes_data()
{
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("click");
    QTest::newRow("information ok") << false << "okButton";
    QTest::newRow("information escape") << false << "<Escape>";
    QTest::newRow("information return") << false << "<Return>";
    QTest::newRow("warning ok") << true << "okButton";
    QTest::newRow("warning close button") << true << "closeButton";
}

void TestCustomMegBox::singleButtonBoxes()
{
    QFETCH(bool, warning);
    QFETCH(QString, click);

    Seen seen;
    answerWith(click, &seen);
    const QString title = warning ? QStringLiteral("错误提示") : QStringLiteral("提示");
    const QString text = QStringLiteral("限制OSD数量为50,不能再添加.");
    if (warning)
        CustomMegBox::waringMessageBox(nullptr, title, text, QStringLiteral("OK"));
    else
        CustomMegBox::informationMessageBox(nullptr, title, text, QStringLiteral("OK"));
    QVERIFY(seen.found);
    QCOMPARE(seen.objectName, QStringLiteral("CustomMegBox"));
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.buttons, QStringList({ "okButton=OK" }));
    QVERIFY(!QApplication::activeModalWidget());
}

// Return answers the focused button, so that one, not the accent-coloured "是", carries the
// mark of the focus; moving the focus with Tab moves the mark.
void TestCustomMegBox::focusedAnswerLooksFocused()
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The start value -1 tells "never measured" from a measured 0: if a button is missing, the
    // checks for == 0 and > 0 at the end both fail.
    int noFocused = -1;
    int yesBesideIt = -1;
    int yesFocused = -1;
    int noBesideIt = -1;
    // Capturing by reference works because questionMessageBox below does not return until the box
    // is closed, so the locals are still alive when this runs.
    ModalDriver::whenModal([&](QWidget *modal) {
        auto *yes = modal->findChild<QAbstractButton *>(QStringLiteral("yesButton"));
        auto *no = modal->findChild<QAbstractButton *>(QStringLiteral("noButton"));
        if (yes && no) {
            // Focus may arrive a little after the box opens, so it is waited for before any pixel
            // is read.
            QTRY_VERIFY(no->hasFocus());
            noFocused = brightRingPixels(no);
            yesBesideIt = brightRingPixels(yes);
            yes->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(yes->hasFocus());
            yesFocused = brightRingPixels(yes);
            noBesideIt = brightRingPixels(no);
        }
        // Sent outside the if, so the box closes and the blocking call returns even when a button
        // was not found.
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    CustomMegBox::questionMessageBox(&window, QStringLiteral("提示"), QStringLiteral("?"),
                                     QStringLiteral("是"), QStringLiteral("否"));
    QVERIFY2(noFocused > 0 && yesBesideIt == 0,
             qPrintable(QStringLiteral("%1 %2").arg(noFocused).arg(yesBesideIt)));
    QVERIFY2(yesFocused > 0 && noBesideIt == 0,
             qPrintable(QStringLiteral("%1 %2").arg(yesFocused).arg(noBesideIt)));
}

QTEST_MAIN(TestCustomMegBox)
#include "tst_custommegbox.moc"
