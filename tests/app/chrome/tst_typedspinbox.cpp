// The number field that judges a typed value when it is complete: typing, committing,
// stepping, Return left to the window or taken, and the undo keys.
#include "chrome/typedspinbox.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// A window holding the field that counts the Return presses reaching it.
class Window : public QWidget {
public:
    int returns = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Qt offers a key press to the parent only when the focused child has ignored it, so the
        // count shows what the field let through. Key_Enter is the one on the keypad.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            ++returns;
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }
};

} // namespace

class TypedSpinBoxTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typed_data();
    void typed();
    void stepsAtOnce();
    void returnLeftToWindowUnlessPending();
    void undoKeys_data();
    void undoKeys();

private:
    // Owns the field as well, through the parent link: spin dies with the window in cleanup() and
    // is valid only until then.
    std::unique_ptr<Window> window;
    TypedSpinBox *spin = nullptr;
};

// QTest runs this before every test and every data row, so each starts with a new field at 100 in
// the range 0..640.
void TypedSpinBoxTest::init()
{
    window = std::make_unique<Window>();
    auto *layout = new QVBoxLayout(window.get());
    spin = new TypedSpinBox(window.get());
    spin->setRange(0, 640);
    spin->setValue(100);
    layout->addWidget(spin);
    window->show();
    // Keyboard focus and window shortcuts both need an active window.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    spin->setFocus();
    QCOMPARE(QApplication::focusWidget(), spin);
    // With everything selected, the first key replaces the 100: typing 300 gives "300" and not
    // "100300".
    spin->selectAll();
}

void TypedSpinBoxTest::cleanup()
{
    window.reset();
}

void TypedSpinBoxTest::typed_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown"); // while typed
    QTest::addColumn<int>("committed");

    QTest::newRow("in range") << "500"
                              << "500" << 500;
    // 1000 stays visible while typed, although it exceeds 640, and is brought down to the maximum
    // only by Return.
    QTest::newRow("beyond the maximum") << "1000"
                                        << "1000" << 640;
    QTest::newRow("a leading zero") << "050"
                                    << "050" << 50;
    QTest::newRow("letters are not taken") << "5a0"
                                           << "50" << 50;
    // The tenth digit is refused. The nine that remain are still far above the range, so 640 is
    // committed.
    QTest::newRow("ten digits are too many") << "1234567890"
                                             << "123456789" << 640;
    QTest::newRow("emptied keeps the value") << ""
                                             << "" << 100;
}

// Each digit stands as typed; valueChanged comes once, with the committed value.
void TypedSpinBoxTest::typed()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(int, committed);

    // Created after init() has set the value, so that first change is not counted.
    QSignalSpy changes(spin, SIGNAL(valueChanged(int)));
    // Deleting the selected text counts as an edit. That is why even the row without any keys has
    // pending text, and Return then brings back the 100.
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, keys);
    QCOMPARE(spin->text(), shown);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(spin->hasPendingText(), true);
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(spin->value(), committed);
    QCOMPARE(spin->text(), QString::number(committed));
    // The emptied row commits the value the field already had, so no signal is due.
    QCOMPARE(changes.count(), committed == 100 ? 0 : 1);
    QVERIFY(!spin->hasPendingText());
}

void TypedSpinBoxTest::stepsAtOnce()
{
    QSignalSpy changes(spin, SIGNAL(valueChanged(int)));
    bool steppedInside = false;
    // isStepping() is true only while the step is being carried out, so it has to be read from
    // inside the signal; after the key click it is false again.
    connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [&steppedInside, this]() { steppedInside = spin->isStepping(); });
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(spin->value(), 101);
    QCOMPARE(changes.count(), 1);
    QVERIFY(steppedInside);
    QVERIFY(!spin->isStepping());
}

// Return commits a typed value and stops there; with nothing pending it reaches the window.
void TypedSpinBoxTest::returnLeftToWindowUnlessPending()
{
    // The argument tells whether a typed value was pending: true for the Return that commits 300,
    // false for the Enter that follows. The signal comes both times, but only the second press
    // gets to the window.
    QSignalSpy presses(spin, SIGNAL(returnPressed(bool)));
    QTest::keyClicks(spin, QStringLiteral("300"));
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(spin->value(), 300);
    QCOMPARE(window->returns, 0);
    QTest::keyClick(spin, Qt::Key_Enter);
    QCOMPARE(window->returns, 1);
    QCOMPARE(presses.count(), 2);
    QCOMPARE(presses.at(0).at(0).toBool(), true);
    QCOMPARE(presses.at(1).at(0).toBool(), false);
}

// Key and modifiers travel as int columns and are cast back to their Qt types in undoKeys(). An
// empty typed column means nothing is pending when the shortcut is pressed.
void TypedSpinBoxTest::undoKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("windowActs");

    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Ctrl+Z") << QString() << int(Qt::Key_Z) << ctrl << true;
    QTest::newRow("Ctrl+Y") << QString() << int(Qt::Key_Y) << ctrl << true;
    QTest::newRow("Ctrl+Shift+Z") << QString() << int(Qt::Key_Z)
                                  << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
    // A value being typed: the field undoes its own typing.
    QTest::newRow("Ctrl+Z while typing") << "7" << int(Qt::Key_Z) << ctrl << false;
}

// Without a typed value pending, the undo and redo keys reach the window's shortcuts.
void TypedSpinBoxTest::undoKeys()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, windowActs);

    auto *action = new QAction(window.get());
    action->setShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) });
    action->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only once its action belongs to a widget; with the window context it then
    // fires while the field has the focus.
    window->addAction(action);
    QSignalSpy triggered(action, SIGNAL(triggered()));
    QTest::keyClicks(spin, typed);
    QTest::keyClick(spin, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(triggered.count(), windowActs ? 1 : 0);
    // The 7 had replaced the selected 100, and the field's own undo brings that text back.
    if (!windowActs)
        QCOMPARE(spin->text(), QStringLiteral("100"));
}

QTEST_MAIN(TypedSpinBoxTest)
#include "tst_typedspinbox.moc"
