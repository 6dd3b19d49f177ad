#pragma once

#include "lumivanecontrols_export.h"

#include <QColor>
#include <QSpinBox>

// A spin box in the dark look that can mark its value as out of range with a red border.
class LUMIVANECONTROLS_EXPORT SpinBoxEx : public QSpinBox {
    Q_OBJECT

public:
    explicit SpinBoxEx(QWidget *parent);
    ~SpinBoxEx() override;

    void setFontColor(const QColor &color);
    // true shows the error border, false clears it.
    void setBorderErrorMsg(bool error);
    bool borderErrorMsg() const;
    QColor fontColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Font colour and error state share one style sheet, rebuilt on every change.
    void applyStyle();

    QColor m_fontColor;
    bool m_borderError = false;
};
