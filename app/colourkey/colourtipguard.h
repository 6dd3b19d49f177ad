#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Hides the floating colour read-out whenever the pointer can no longer be over the layer
// it describes: the pointer leaves the canvas, or the window stops being the active one
// (a dialog opened over it, another program took the focus, the window was hidden). Without
// it a modal dialog that opens under the pointer leaves the read-out standing on screen.
class ColourTipGuard : public QObject {
    Q_OBJECT

public:
    // Watches `canvas` (the view's viewport) and `window`; owned by `tip`.
    ColourTipGuard(QWidget *tip, QWidget *canvas, QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_tip;
};
