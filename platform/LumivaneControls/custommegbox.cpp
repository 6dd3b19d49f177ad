#include "custommegbox.h"

#include "megboxdialog.h"

#include <QPointer>

namespace {

// Runs the dialog modally; the guard covers a parent that is destroyed meanwhile,
// which takes the dialog with it.
int runDialog(QWidget *parent, MegBoxDialog::Kind kind, const QString &title, const QString &text,
              const QString &yesText, const QString &noText)
{
    QPointer<MegBoxDialog> dialog = new MegBoxDialog(parent, kind, title, text, yesText, noText);
    const int result = dialog->exec();
    if (!dialog)
        return 0;
    delete dialog.data();
    return result == QDialog::Accepted ? 1 : 0;
}

} // namespace

int CustomMegBox::questionMessageBox(QWidget *parent, QString title, QString text, QString yesText,
                                     QString noText)
{
    return runDialog(parent, MegBoxDialog::Question, title, text, yesText, noText);
}

void CustomMegBox::informationMessageBox(QWidget *parent, QString title, QString text,
                                         QString buttonText)
{
    runDialog(parent, MegBoxDialog::Information, title, text, buttonText, QString());
}

void CustomMegBox::waringMessageBox(QWidget *parent, QString title, QString text,
                                    QString buttonText)
{
    runDialog(parent, MegBoxDialog::Warning, title, text, buttonText, QString());
}
