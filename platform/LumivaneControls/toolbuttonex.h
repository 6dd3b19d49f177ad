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
class LUMIVANECONTROLS_EXPORT ToolButtonEx : public QAbstractButton
{
    Q_OBJECT

public:
    ToolButtonEx(QWidget *parent, ButtonType type, QString text, QString iconPath);
    ~ToolButtonEx() override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
