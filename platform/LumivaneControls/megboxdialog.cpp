/*
 * Builds a modal, frameless message dialog and supplies the window dragging that a native frame
 * would otherwise give. The constructor stacks a title bar, a body and a button row; the first and
 * last of these builders also leave pointers behind, one for hit-testing a drag and one for the
 * initial focus. Button clicks end in accept() or reject(), so the answer is the dialog's result
 * code. A drag runs from press through move to release and shares m_dragging and m_dragOffset
 * between the three handlers.
 */
#include "megboxdialog.h"

#include "toolbuttonex.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kTitleBarHeight = 32;
constexpr int kMinimumWidth = 360;
constexpr int kTextMinimumWidth = 260;
constexpr int kIconSize = 24;

// The rules select by object name, so each name must equal the one a builder passes to
// setObjectName(); a mismatch silently leaves that widget unstyled. The 12px radius is half of
// kIconSize, which makes the badge a circle.
const char kDialogStyle[]
    = "QFrame#megBoxFrame{background:rgb(69,69,69);border:1px solid rgb(8,7,12);}"
      "QFrame#titleBar{background:rgb(38,38,38);border:none;border-bottom:1px solid rgb(8,7,12);}"
      "QLabel#titleLabel{color:rgb(220,220,220);font-weight:bold;background:transparent;}"
      "QLabel#textLabel{color:rgb(220,220,220);background:transparent;}"
      "QLabel#iconLabel{color:rgb(253,253,253);font-weight:bold;border-radius:12px;}"
      "QToolButton#closeButton{background:transparent;border:none;color:rgb(150,150,150);"
      "font-size:16px;}"
      "QToolButton#closeButton:hover{color:rgb(222,89,15);}";

} // namespace

MegBoxDialog::MegBoxDialog(QWidget *parent, Kind kind, const QString &title, const QString &text,
                           const QString &yesText, const QString &noText)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("CustomMegBox"));
    setWindowTitle(title);
    setModal(true);
    setStyleSheet(QString::fromLatin1(kDialogStyle));
    setMinimumWidth(kMinimumWidth);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("megBoxFrame"));
    outer->addWidget(frame);

    auto *column = new QVBoxLayout(frame);
    // The one-pixel margin keeps the rows from painting over the frame's own border.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(buildTitleBar(title));
    column->addWidget(buildBody(kind, text), 1);
    // Sets m_focusButton on both of its paths; setFocus() below would use a null pointer if it ran
    // before this call.
    column->addWidget(buildButtons(kind, yesText, noText));
    // Only now: moving widgets into the layout above drops their focus.
    m_focusButton->setFocus();
}

MegBoxDialog::~MegBoxDialog() = default;

QWidget *MegBoxDialog::buildTitleBar(const QString &title)
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setFixedHeight(kTitleBarHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 6, 0);

    auto *label = new QLabel(title, bar);
    label->setObjectName(QStringLiteral("titleLabel"));
    label->setTextFormat(Qt::PlainText);
    row->addWidget(label, 1);

    auto *close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setText(QString(QChar(0x00D7)));
    close->setFixedSize(24, 24);
    // Keeps the focus on an answer button, since keyPressEvent clicks whatever button has it.
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, SIGNAL(clicked()), this, SLOT(reject()));
    row->addWidget(close);

    m_titleBar = bar;
    return bar;
}

QWidget *MegBoxDialog::buildBody(Kind kind, const QString &text)
{
    auto *body = new QWidget(this);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(20, 20, 20, 12);
    row->setSpacing(12);

    // A round badge: "?" for a question, "i" for a notice, "!" on an accent red for an error.
    auto *icon = new QLabel(body);
    icon->setObjectName(QStringLiteral("iconLabel"));
    icon->setFixedSize(kIconSize, kIconSize);
    icon->setAlignment(Qt::AlignCenter);
    const char *badge = kind == Question ? "?" : kind == Information ? "i" : "!";
    // Only Warning turns red; a question and a notice share the orange accent.
    const char *colour = kind == Warning ? "rgb(200,40,40)" : "rgb(222,89,15)";
    icon->setText(QString::fromLatin1(badge));
    icon->setStyleSheet(QStringLiteral("background:%1;").arg(QString::fromLatin1(colour)));
    row->addWidget(icon, 0, Qt::AlignTop);

    // Plain text: titles of user data must never be read as markup.
    auto *label = new QLabel(text, body);
    label->setObjectName(QStringLiteral("textLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMinimumWidth(kTextMinimumWidth);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(label, 1);
    return body;
}

QWidget *MegBoxDialog::buildButtons(Kind kind, const QString &yesText, const QString &noText)
{
    auto *holder = new QWidget(this);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(20, 8, 20, 16);
    row->setSpacing(12);
    row->addStretch(1);

    auto *yes = new ToolButtonEx(holder, ButtonConfirm, yesText, QString());
    yes->setObjectName(kind == Question ? QStringLiteral("yesButton") : QStringLiteral("okButton"));
    connect(yes, SIGNAL(clicked()), this, SLOT(accept()));
    row->addWidget(yes);

    // The other kinds get a single accepting button, and noText is ignored. They can still end in
    // reject(), through the close button or Escape.
    if (kind == Question) {
        auto *no = new ToolButtonEx(holder, ButtonCancel, noText, QString());
        no->setObjectName(QStringLiteral("noButton"));
        connect(no, SIGNAL(clicked()), this, SLOT(reject()));
        row->addWidget(no);
        // The safe answer has the focus, so a stray key press declines.
        m_focusButton = no;
    } else {
        m_focusButton = yes;
    }
    return holder;
}

void MegBoxDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the focused button; QDialog would only look for a QPushButton.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // With no focused widget, or one that is not a button, the cast gives null and the key
        // goes on to QDialog.
        if (auto *button = qobject_cast<QAbstractButton *>(focusWidget())) {
            button->click();
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void MegBoxDialog::mousePressEvent(QMouseEvent *event)
{
    // The position is relative to the dialog, so it is mapped into the bar before the test.
    // Presses on the bar's label arrive here too, because a plain label lets them through to its
    // parents.
    if (event->button() == Qt::LeftButton && m_titleBar
        && m_titleBar->rect().contains(m_titleBar->mapFrom(this, event->pos()))) {
        m_dragging = true;
        // Remembers where the window was gripped. Pressed at (500,300) with the window at
        // (400,280), the offset is (100,20); moving the pointer to (520,310) then puts the window
        // at (420,290).
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void MegBoxDialog::mouseMoveEvent(QMouseEvent *event)
{
    // The button state is checked as well as the flag, so a release that never arrived does not
    // leave the window following the pointer.
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPos() - m_dragOffset);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void MegBoxDialog::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}
