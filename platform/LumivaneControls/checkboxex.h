#pragma once

#include "lumivanecontrols_export.h"

#include <QAbstractButton>
#include <QColor>

// A check box in the dark look with a settable label colour.
class LUMIVANECONTROLS_EXPORT CheckBoxEx : public QAbstractButton {
    Q_OBJECT

public:
    explicit CheckBoxEx(QWidget *parent);
    ~CheckBoxEx() override;

    void setFontColor(const QColor &color);
    QColor fontColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QColor m_fontColor;
};
