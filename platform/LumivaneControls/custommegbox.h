#pragma once

#include "lumivanecontrols_export.h"

#include <QString>

class QWidget;

// Modal message boxes in the dark look.
class LUMIVANECONTROLS_EXPORT CustomMegBox {
public:
    // Returns non-zero when the user chooses yesText.
    static int questionMessageBox(QWidget *parent, QString title, QString text, QString yesText,
                                  QString noText);
    static void informationMessageBox(QWidget *parent, QString title, QString text,
                                      QString buttonText);
    static void waringMessageBox(QWidget *parent, QString title, QString text, QString buttonText);
};
