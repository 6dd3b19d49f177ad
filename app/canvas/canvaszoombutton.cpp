/*
 * Puts a button over the corner of a canvas whose menu entries and shortcuts act through the
 * view's ViewZoom. The button keeps no scale itself: an entry asks ViewZoom for a scale or a fit,
 * and scaleChanged comes back to showScale, which rewrites the label and places the button again,
 * as its width may have changed. An event filter on the viewport repeats the placing when the
 * viewport moves or is resized.
 */
#include "canvas/canvaszoombutton.h"

#include "chrome/viewzoom.h"

#include <QAction>
#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>
#include <QtMath>

namespace {

// Distance of the button from the viewport's top and right edges.
const int kMargin = 6;

const QString kButtonStyle
    = QStringLiteral("QToolButton{color:rgb(210,210,210);background:rgba(20,20,20,170);"
                     "border:1px solid rgb(90,90,90);border-radius:3px;padding:1px 6px;}"
                     "QToolButton:hover{border-color:rgb(222,89,15);}"
                     "QToolButton::menu-indicator{image:none;width:0px;}");

// Scales that differ by less than this are the same step.
const qreal kStepSlack = 1e-6;

} // namespace

CanvasZoomButton::CanvasZoomButton(QGraphicsView *view, ViewZoom *zoom)
    : QToolButton(view)
    , m_view(view)
    , m_viewport(view->viewport())
    , m_zoom(zoom)
    , m_menu(new QMenu)
{
    // The keyboard stays with the canvas and the tab order with the panel.
    setFocusPolicy(Qt::NoFocus);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setStyleSheet(cornerStyle());
    setCursor(Qt::ArrowCursor);
    setToolTip(tr("缩放（Ctrl+滚轮）"));
    setMenu(m_menu.get());

    const auto control = [](int key) { return QKeySequence(Qt::CTRL | key); };
    m_fit = addEntry(tr("适应窗口"), { control(Qt::Key_0) });
    connect(m_fit, &QAction::triggered, this, &CanvasZoomButton::fitLayers);
    m_menu->addSeparator();
    const struct {
        int percent;
        QList<QKeySequence> keys;
    } steps[] = { { 50, {} }, { 100, { control(Qt::Key_1) } }, { 200, { control(Qt::Key_2) } } };
    for (const auto &step : steps) {
        QAction *entry = addEntry(tr("%1%").arg(step.percent), step.keys);
        const qreal scale = step.percent / 100.0;
        connect(entry, &QAction::triggered, this, [this, scale] { m_zoom->setScale(scale); });
    }
    m_menu->addSeparator();
    QList<QKeySequence> inKeys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    // Ctrl+= spares the Shift that Ctrl++ needs where both signs share a key. It goes first, as a
    // menu shows an action's first shortcut, and is added only if the platform's list lacks it.
    if (!inKeys.contains(control(Qt::Key_Equal)))
        inKeys.prepend(control(Qt::Key_Equal));
    QAction *zoomIn = addEntry(tr("放大"), inKeys);
    connect(zoomIn, &QAction::triggered, this,
            [this] { m_zoom->setScale(stepIn(m_zoom->scale())); });
    QAction *zoomOut = addEntry(tr("缩小"), QKeySequence::keyBindings(QKeySequence::ZoomOut));
    connect(zoomOut, &QAction::triggered, this,
            [this] { m_zoom->setScale(stepOut(m_zoom->scale())); });

    connect(m_zoom, &ViewZoom::scaleChanged, this, &CanvasZoomButton::showScale);
    // The connection reports later changes only, so the first label is set here.
    showScale(m_zoom->scale());
    m_viewport->installEventFilter(this);
    raise();
    place();
}

CanvasZoomButton::~CanvasZoomButton()
{
    // The menu has no parent and goes with the button: the button lets go of it first.
    setMenu(nullptr);
}

QAction *CanvasZoomButton::addEntry(const QString &text, const QList<QKeySequence> &keys)
{
    auto *entry = new QAction(text, this);
    if (!keys.isEmpty()) {
        entry->setShortcuts(keys);
        // The view's keys: they act while the view is shown in the active window.
        entry->setShortcutContext(Qt::WindowShortcut);
        // Shortcuts act through the widgets that hold the action; the menu alone is a popup that
        // is mostly closed.
        m_view->addAction(entry);
    }
    m_menu->addAction(entry);
    return entry;
}

QString CanvasZoomButton::cornerStyle()
{
    return QStringLiteral("QToolButton{color:rgb(210,210,210);background:rgba(20,20,20,170);"
                          "border:1px solid rgb(90,90,90);border-radius:3px;padding:1px 6px;}"
                          "QToolButton:hover{border-color:rgb(222,89,15);}"
                          "QToolButton:checked{border-color:rgb(222,89,15);color:#fdfdfd;"
                          "background:rgba(60,60,60,200);}"
                          "QToolButton::menu-indicator{image:none;width:0px;}");
}

qreal CanvasZoomButton::stepIn(qreal scale)
{
    // The slack guards against a logarithm that lands just below a whole number: 0.9999999 for
    // scale 2 would floor to 0 and step to 2 again. From 1.5 the floor is 0 and the step goes to
    // 2; from 2 it goes to 4, before clamping.
    const qreal power = qFloor(std::log2(scale) + kStepSlack) + 1;
    return ViewZoom::clampScale(qPow(2.0, power));
}

qreal CanvasZoomButton::stepOut(qreal scale)
{
    // The mirror of stepIn: from 3 the ceiling is 2 and the step goes to 2; from 2 it is 1 and the
    // step goes to 1.
    const qreal power = qCeil(std::log2(scale) - kStepSlack) - 1;
    return ViewZoom::clampScale(qPow(2.0, power));
}

void CanvasZoomButton::fitLayers()
{
    QGraphicsScene *scene = m_view->scene();
    if (!scene)
        return;
    QRectF layers = scene->itemsBoundingRect();
    if (layers.isEmpty())
        layers = m_view->sceneRect();
    const QSizeF room = QSizeF(m_view->viewport()->size()) - QSizeF(2 * kFitMargin, 2 * kFitMargin);
    // An empty layer rectangle would divide by zero below, and a viewport no larger than its
    // margins would give a scale of zero or less.
    if (layers.isEmpty() || room.isEmpty())
        return;
    // The margin in scene units at the scale the fit will take.
    const qreal scale = qMin(room.width() / layers.width(), room.height() / layers.height());
    // Layers of 1600x600 in a room of 800x600 give scale 0.5, so the margin is 16 scene units,
    // which is 8 pixels on screen. The clamped scale is used so that this also holds at the ends
    // of the range.
    const qreal margin = kFitMargin / ViewZoom::clampScale(scale);
    m_zoom->fit(layers.adjusted(-margin, -margin, margin, margin));
}

void CanvasZoomButton::showScale(qreal scale)
{
    setText(tr("%1%").arg(qRound(scale * 100)));
    // The button takes its new size first, since place() reads its width.
    adjustSize();
    place();
}

void CanvasZoomButton::place()
{
    const QRect room = m_viewport->geometry();
    // QRect::right() is the last column inside, hence the 1: in a viewport 800 wide at x 0 it is
    // 799, and a button 40 wide goes to x 754, leaving 6 pixels.
    move(room.right() + 1 - width() - kMargin, room.top() + kMargin);
}

bool CanvasZoomButton::eventFilter(QObject *watched, QEvent *event)
{
    // The view lays its viewport out after its own resize; the button follows the viewport.
    if (watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    return QToolButton::eventFilter(watched, event);
}
