/*
 * Shows a picture button and a text label on one shade and passes signals up two levels, from the
 * inner button to the frame and from the frame to the holder. Presses arrive by two routes, the
 * event filter for the picture and the frame's own mouse handlers for the rest; both update
 * visualState and mousePressed, and refresh() turns the state into style sheets. No shade is set
 * until setIconAndText() or a pointer event first calls refresh().
 */
#include "chrome/customtoolbutton.h"

#include "ui_customtoolbutton.h"

#include <QAbstractButton>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QStyle>

namespace {

enum VisualState { StateNormal = 0, StateHovered = 1, StatePressed = 2 };

// The values end in a semicolon because refresh() joins further properties straight after them.
QString shadeFor(int visualState)
{
    switch (visualState) {
    case StateHovered:
        return QStringLiteral("rgb(86,86,86);");
    case StatePressed:
        return QStringLiteral("rgb(48,48,48);");
    default:
        return QStringLiteral("rgb(69,69,69);");
    }
}

// A text wider than the room between the form's default side margins (a translation) also
// takes as much of the margins as it needs; a text that fits leaves the margins as they are.
void fitLabelWidth(QWidget *frame, QLayout *layout, const QLabel *label, const QString &text)
{
    // The style's margins are read afresh because an earlier long text may have narrowed the
    // layout's own.
    QStyle *style = frame->style();
    const int left = style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, frame);
    const int right = style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, frame);
    const int needed = label->fontMetrics().horizontalAdvance(text);
    const QMargins margins = layout->contentsMargins();
    if (needed <= frame->width() - left - right) {
        if (margins.left() != left || margins.right() != right)
            layout->setContentsMargins(left, margins.top(), right, margins.bottom());
        return;
    }
    // With a frame of 80, side margins of 9 and a text of 65, the room is 62, so spare is 15 and
    // the margins become 7 and 8. A text wider than the frame leaves no spare, and both become 0.
    const int spare = qMax(0, frame->width() - needed);
    layout->setContentsMargins(qMin(left, spare / 2), margins.top(), qMin(right, spare - spare / 2),
                               margins.bottom());
}

} // namespace

CustomToolButton::CustomToolButton(QWidget *parent)
    : QFrame(parent)
    , ui(std::make_unique<Ui::CustomToolButton>())
{
    ui->setupUi(this);
    if (parent)
        resize(parent->size());
    ui->label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    ui->pushButton->installEventFilter(this);

    connect(ui->pushButton, SIGNAL(clicked(bool)), this, SIGNAL(clicked(bool)));
    connect(ui->pushButton, SIGNAL(pressed()), this, SIGNAL(pressed()));
    connect(ui->pushButton, SIGNAL(released()), this, SIGNAL(released()));

    // The holder repeats every signal; without a button as parent there is nothing to repeat.
    auto *holder = qobject_cast<QAbstractButton *>(parent);
    if (!holder) {
        qWarning() << "CustomToolButton: the parent is not a button; its signals stay local";
        return;
    }
    // Connecting signal to signal makes the holder emit, but leaves its own down and checked
    // states unchanged.
    connect(this, SIGNAL(clicked(bool)), holder, SIGNAL(clicked(bool)));
    connect(this, SIGNAL(pressed()), holder, SIGNAL(pressed()));
    connect(this, SIGNAL(released()), holder, SIGNAL(released()));
}

CustomToolButton::~CustomToolButton() = default;

void CustomToolButton::setIconAndText(const QString &iconPath, const QString &text)
{
    this->iconPath = iconPath;
    this->text = text;
    fitLabelWidth(this, ui->verticalLayout, ui->label, text);
    refresh();
}

bool CustomToolButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->pushButton) {
        if (event->type() == QEvent::MouseButtonPress) {
            mousePressed = true;
            visualState = StatePressed;
            refresh();
            emit pressed();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // Cleared before the call below so that mouseReleaseEvent() emits no click of its own;
            // the click comes from the picture button's clicked().
            mousePressed = false;
            visualState = StateHovered;
            refresh();
            mouseReleaseEvent(static_cast<QMouseEvent *>(event));
        }
    }
    // The picture button still handles the event and emits its own signals.
    return QFrame::eventFilter(watched, event);
}

// The base handler is not called: it would ignore the event, which would then travel on to the
// holder, and the holder would handle the same press again.
void CustomToolButton::mousePressEvent(QMouseEvent *)
{
    mousePressed = true;
    visualState = StatePressed;
    refresh();
    emit pressed();
}

void CustomToolButton::mouseReleaseEvent(QMouseEvent *)
{
    // Saved before the reset, since a click is sent only after a press on the frame itself, and
    // follows released().
    const bool wasPressed = mousePressed;
    mousePressed = false;
    visualState = StateHovered;
    refresh();
    emit released();
    if (wasPressed)
        emit clicked(false);
}

void CustomToolButton::enterEvent(QEvent *event)
{
    visualState = StateHovered;
    refresh();
    QFrame::enterEvent(event);
}

void CustomToolButton::leaveEvent(QEvent *event)
{
    visualState = StateNormal;
    refresh();
    QFrame::leaveEvent(event);
}

void CustomToolButton::refresh()
{
    ui->label->setText(text);
    const QString shade = shadeFor(visualState);
    ui->pushButton->setStyleSheet(QStringLiteral("QPushButton{border-image: url(") + iconPath
                                  + QStringLiteral(");background-color:") + shade
                                  + QStringLiteral("}"));
    // The frame rule matches by object name, which must stay CustomToolButton for the frame's
    // shade to show.
    setStyleSheet(QStringLiteral("QFrame#CustomToolButton{background-color:") + shade
                  + QStringLiteral("border:none;}QLabel{color:rgb(220,220,220);border:none;"
                                   "background-color:")
                  + shade + QStringLiteral("}"));
    ui->label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}
