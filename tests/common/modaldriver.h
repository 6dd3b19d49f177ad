#pragma once

// Drives modal dialogs as a user would: a timer waits for the active modal widget,
// then the test's action clicks or types into it.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace ModalDriver {

// Runs action on the next modal widget that appears (polling every 20 ms, up to
// timeoutMs). Call before the code that opens the dialog.
inline void whenModal(std::function<void(QWidget *)> action, int timeoutMs = 5000,
                      QWidget *notThis = nullptr)
{
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(20);
    QPointer<QWidget> skip(notThis);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action, timeoutMs, skip]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != skip.data() && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            action(modal);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete clock;
        }
    });
    timer->start();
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

} // namespace ModalDriver
