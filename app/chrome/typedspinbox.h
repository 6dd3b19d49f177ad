#pragma once

#include "spinboxex.h"

class QKeyEvent;

// A number field that takes a value typed digit by digit and judges it when it is complete.
// While the user types, any number of up to kMaxDigits digits stands, also one beyond the
// range for a moment; Return, Enter or the focus leaving commits it (a number beyond the
// range becomes the nearest end) and only then valueChanged is emitted. The arrow keys, the
// wheel and the buttons step at once. While a typed value is pending, the undo and redo keys
// undo the typing; otherwise they go on to the window's shortcuts.
class TypedSpinBox : public SpinBoxEx {
    Q_OBJECT

public:
    static constexpr int kMaxDigits = 9;

    explicit TypedSpinBox(QWidget *parent);
    ~TypedSpinBox() override;

    // The text differs from the committed value: a typed value waits for Return or focus out.
    bool hasPendingText() const;
    // True while the value changes by a step (arrow key, wheel, button), not by typing.
    bool isStepping() const { return stepping; }

    void stepBy(int steps) override;

signals:
    // Return or Enter was pressed in the field, after the value was committed. pending: the
    // press committed a typed value (the window then leaves the press to the field).
    void returnPressed(bool pending);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool stepping = false;
};
