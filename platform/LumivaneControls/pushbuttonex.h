/*
 * Declares a button painted from its style sheet, with a type that decides at construction whether
 * its text is shown.
 */
#pragma once

#include "lumivanecontrols_export.h"

#include <QAbstractButton>

enum BtnType {
    BtnNormal = 0,
    // The text is neither drawn nor counted in the size hint.
    BtnIcon = 1,
};

// A push button painted from its style sheet (selector "PushButtonEx").
class LUMIVANECONTROLS_EXPORT PushButtonEx : public QAbstractButton {
    Q_OBJECT

public:
    PushButtonEx(QWidget *parent, BtnType type);
    ~PushButtonEx() override;

    QSize sizeHint() const override;
    BtnType btnType() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    BtnType m_type;
};
