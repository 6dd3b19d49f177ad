#pragma once

#include "lumivanecontrols_export.h"

#include <QAbstractButton>

// A radio button in the dark look; exclusive among its siblings.
class LUMIVANECONTROLS_EXPORT RadioButtonEx : public QAbstractButton {
    Q_OBJECT

public:
    explicit RadioButtonEx(QWidget *parent);
    ~RadioButtonEx() override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
