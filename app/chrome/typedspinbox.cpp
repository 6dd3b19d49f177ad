#include "chrome/typedspinbox.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace {

bool onlyDigits(const QString &text)
{
    if (text.isEmpty() || text.size() > TypedSpinBox::kMaxDigits)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The undo and redo keys that the window's history answers to.
bool isHistoryKey(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return true;
    const int combination = int(event->modifiers() & ~Qt::KeypadModifier) | event->key();
    return combination == int(Qt::CTRL | Qt::Key_Y)
        || combination == int(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

} // namespace

TypedSpinBox::TypedSpinBox(QWidget *parent)
    : SpinBoxEx(parent)
{
    setKeyboardTracking(false);
}

TypedSpinBox::~TypedSpinBox() = default;

bool TypedSpinBox::hasPendingText() const
{
    return lineEdit()->text() != textFromValue(value());
}

void TypedSpinBox::stepBy(int steps)
{
    stepping = true;
    SpinBoxEx::stepBy(steps);
    stepping = false;
}

QValidator::State TypedSpinBox::validate(QString &input, int &pos) const
{
    // Fields of negative numbers keep the spin box's own rules.
    if (minimum() < 0 || !prefix().isEmpty() || !suffix().isEmpty())
        return SpinBoxEx::validate(input, pos);
    if (input.isEmpty())
        return QValidator::Intermediate;
    if (!onlyDigits(input))
        return QValidator::Invalid;
    const int value = input.toInt();
    return value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                    : QValidator::Intermediate;
}

void TypedSpinBox::fixup(QString &input) const
{
    if (minimum() < 0 || !prefix().isEmpty() || !suffix().isEmpty() || !onlyDigits(input)) {
        SpinBoxEx::fixup(input);
        return;
    }
    input = textFromValue(qBound(minimum(), input.toInt(), maximum()));
}

bool TypedSpinBox::event(QEvent *event)
{
    // Without a typed value pending, the field has no text of its own to undo: the keys
    // belong to the window's history.
    if (event->type() == QEvent::ShortcutOverride && !hasPendingText()
        && isHistoryKey(static_cast<QKeyEvent *>(event))) {
        event->ignore();
        return true;
    }
    return SpinBoxEx::event(event);
}

void TypedSpinBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        SpinBoxEx::keyPressEvent(event);
        return;
    }
    const bool pending = hasPendingText();
    // Commits the text and leaves the press unaccepted, so that a window may act on it.
    SpinBoxEx::keyPressEvent(event);
    if (pending)
        event->accept();
    emit returnPressed(pending);
}
