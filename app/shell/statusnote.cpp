#include "shell/statusnote.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTimer>

namespace {

// Space between the last command and the message, and kept free at the window's right edge.
const int kGap = 24;

} // namespace

StatusNote::StatusNote(QWidget *window, QWidget *lastCommand)
    : QLabel(window)
    , m_lastCommand(lastCommand)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("statusNote"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("color:rgb(220,220,220);background:transparent;"));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kShownMs);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    window->installEventFilter(this);
    m_lastCommand->installEventFilter(this);
    hide();
}

void StatusNote::showMessage(const QString &message)
{
    m_message = message;
    setToolTip(message);
    place();
    show();
    raise();
    m_timer->start();
}

bool StatusNote::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}

void StatusNote::place()
{
    const QRect command = m_lastCommand->geometry();
    const int left = command.right() + 1 + kGap;
    const int width = qMax(0, parentWidget()->width() - left - kGap);
    const int height = fontMetrics().height() + 4;
    setGeometry(left, command.center().y() - height / 2, width, height);
    // A long path keeps its start and its file name.
    setText(fontMetrics().elidedText(m_message, Qt::ElideMiddle, width));
}
