#pragma once

#include "crop/cropaspect.h"
#include "crop/cropzoom.h"

#include <QFrame>
#include <QPixmap>
#include <QRect>

#include <memory>

namespace Ui {
class pictureedit;
}

class PhotoShotDialog;

// A picture in a scroll area with a selection frame on it (unless noSelection), which
// reports every change of the selection in picture pixels. The picture is shown fitted to
// the area (the default), at 100 % or at 200 %; with the picture focused, arrow keys ask
// for the selection to move (Shift: 10 pixels) or, with Alt, to resize.
class pictureedit : public QFrame {
    Q_OBJECT

public:
    explicit pictureedit(QWidget *parent = nullptr);
    ~pictureedit() override;

    // Shows pixmap and starts a fresh 100 x 100 selection at (0, 0), or none.
    void setEditPixmap(const QPixmap &pixmap, const bool &noSelection);
    // Places the selection frame on the inclusive corners given; nothing without a frame.
    void setSelection(int x1, int y1, int x2, int y2);
    void setStyles(const QString &frameStyle, const QString &verticalScrollStyle,
                   const QString &horizontalScrollStyle, const QString &areaStyle);

    void setZoomMode(CropZoom::Mode mode);
    CropZoom::Mode zoomMode() const { return mode; }
    // Widget pixels per picture pixel as the picture is shown now.
    qreal scale() const { return shownScale; }
    // The ratio that frame drags keep; free by default.
    void setAspectRatio(const CropAspect::Ratio &ratio);
    // Shows the selection's size beside the frame for a moment.
    void flashReadout();

signals:
    void CutWindowsChangedEvent(QRect rect);
    // An arrow key with the picture focused: move by (dx, dy), or resize the right or
    // bottom edge by it.
    void selectionNudged(int dx, int dy, bool resize);

public slots:
    void om_WindowsChanged(QRect rect);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void applyScale(bool newPixmap);

    std::unique_ptr<Ui::pictureedit> ui;
    QPixmap pixmap;
    PhotoShotDialog *overlay = nullptr;
    bool noSelection = false;
    CropZoom::Mode mode = CropZoom::Mode::Fit;
    qreal shownScale = 1.0;
    CropAspect::Ratio ratio;
};
