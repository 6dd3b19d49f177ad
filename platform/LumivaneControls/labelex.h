#pragma once

#include "lumivanecontrols_export.h"

#include <QLabel>

// A label that reports clicks.
class LUMIVANECONTROLS_EXPORT LabelEx : public QLabel {
    Q_OBJECT

public:
    explicit LabelEx(QWidget *parent);
    ~LabelEx() override;

signals:
    void signal_mouseclicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
