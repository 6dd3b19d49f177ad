#pragma once

#include "lumivanecontrols_export.h"

#include <QAbstractButton>

enum ButtonType {
    ButtonNormal = 0,
    ButtonConfirm = 5,
    ButtonCancel = 6,
};

// A dialog button: type 5 is a confirm button, 6 a cancel button. Empty texts
// give the type's own caption.
class LUMIVANECONTROLS_EXPORT ToolButtonEx : public QAbstractButton {
    Q_OBJECT

public:
    ToolButtonEx(QWidget *parent, ButtonType type, QString text, QString iconPath);
    ~ToolButtonEx() override;

    QSize sizeHint() const override;
    ButtonType buttonType() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    ButtonType m_type;
};
