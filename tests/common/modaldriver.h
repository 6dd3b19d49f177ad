#pragma once

// Drives modal dialogs as a user would: a timer waits for the active modal widget,
// then the test's action clicks or types into it.

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace ModalDriver {

// Runs action on the next modal widget that appears (polling every 20 ms, up to
// timeoutMs). Call before the code that opens the dialog. The returned timer is the wait:
// deleting it cancels a wait that is no longer wanted (it is gone once the wait ended).
inline QPointer<QTimer> whenModal(std::function<void(QWidget *)> action, int timeoutMs = 5000,
                                  QWidget *notThis = nullptr)
{
    // Owned by the application, so that a wait still pending when the test ends goes with it.
    auto *timer = new QTimer(QCoreApplication::instance());
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(20);
    QPointer<QWidget> skip(notThis);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action, timeoutMs, skip]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != skip.data() && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return timer;
}

// Clicks the button with the given object name inside the next modal widget.
inline void clickInModal(const QString &buttonName, QString *seenText = nullptr)
{
    whenModal([buttonName, seenText](QWidget *modal) {
        if (seenText) {
            QStringList texts;
            for (QWidget *w : modal->findChildren<QWidget *>()) {
                const QVariant text = w->property("text");
                if (text.isValid() && !text.toString().isEmpty())
                    texts << text.toString();
            }
            *seenText = texts.join(QLatin1Char('\n'));
        }
        if (auto *button = modal->findChild<QAbstractButton *>(buttonName))
            QTest::mouseClick(button, Qt::LeftButton);
    });
}

// Presses the button of the given role in the button box of a Qt file dialog; a widget
// that is no such dialog is closed, so that the code under test returns and its checks fail.
inline void pressFileDialogButton(QWidget *modal, QDialogButtonBox::StandardButton which)
{
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    auto *box = dialog ? dialog->findChild<QDialogButtonBox *>() : nullptr;
    QAbstractButton *button = box ? box->button(which) : nullptr;
    if (!button || !button->isEnabled()) {
        modal->close();
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

// Types path into the file name field of the next modal file dialog and presses "Open".
// then, if given, runs right after the press (to wait for a dialog that follows).
inline void chooseFileInModal(const QString &path, std::function<void()> then = {})
{
    whenModal([path, then](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        auto *edit
            = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        if (edit) {
            // The whole name at once, as a paste would: typed letter by letter, the dialog's
            // completer can race with the keys on a slow (sanitized) run.
            edit->setFocus();
            edit->setText(path);
        }
        pressFileDialogButton(modal, QDialogButtonBox::Open);
        if (then)
            then();
    });
}

} // namespace ModalDriver
