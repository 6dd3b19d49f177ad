#pragma once

#include "crop/cropaspect.h"
#include "crop/cropselection.h"

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include <memory>

namespace Ui {
class OSDImageCutDLL;
}

class CropOptions;
class QKeyEvent;
class QLabel;
class SpinBoxEx;
class ToolButtonEx;
class pictureedit;

// The window in which the user chooses the part of a picture layer shown on the device:
// the picture with a selection frame, and four fields for start X, start Y, width and
// height that follow the frame. OK crops and reports through applyCutImage; Cancel and
// closing report nothing. The window hides on close and is reused. Beside the fields, an
// aspect lock and a zoom choice; with the picture focused, arrow keys move the selection
// (Shift: 10 pixels) and Alt+arrows move its right or bottom edge, within the fields' rules.
// A field judges its value when it is complete (Return, Enter, focus out); Return or Enter
// elsewhere is OK, Esc is Cancel. OK refuses, with a hint, while a field is refused.
class OSDImageCutDLL : public QFrame {
    Q_OBJECT

public:
    explicit OSDImageCutDLL(QWidget *parent = nullptr);
    ~OSDImageCutDLL() override;

    // Prepares the dialog for one picture: a fresh frame on the top-left 100 x 100 pixels
    // (or the whole picture along a shorter side); osdSize bounds the selection.
    void setSourcePixmap(const QSize &osdSize, const QPixmap &pixmap);

protected:
    void keyPressEvent(QKeyEvent *event) override;

signals:
    // The cropped picture and the chosen rectangle in the picture's pixel coordinates.
    void applyCutImage(QImage image, QRect rect);

private slots:
    void on_pushButton_ok_clicked();
    void on_spinBox_contrast_X_valueChanged(int value);
    void on_spinBox_contrast_Y_valueChanged(int value);
    void on_spinBox_contrast_W_valueChanged(int value);
    void on_spinBox_contrast_H_valueChanged(int value);
    void on_CutWindowsChangedEvent(QRect rect);
    void on_pushButton_cancel_clicked();
    void on_selectionNudged(int dx, int dy, bool resize);
    void on_ratioChanged();
    void on_zoomChanged();

private:
    void applyStyles();
    void buildOptions();
    void fieldChanged(CropRules::Field field, SpinBoxEx *spin, int value);
    void lockedFieldChanged(CropRules::Field field, SpinBoxEx *spin, int value);
    void refuse(CropRules::Field field, SpinBoxEx *spin, int value, CropRules::Verdict verdict);
    // Takes a selection made by keys or the lock: fields (without their handlers) and frame.
    void takeSelection(const CropSelection &next);
    void updateMinimumHint();
    // Commits what the fields show; true when none of them is refused.
    bool fieldsAccepted();

    std::unique_ptr<Ui::OSDImageCutDLL> ui;
    pictureedit *editor = nullptr;
    bool busy = false;
    QPixmap sourcePixmap;
    QImage sourceImage;
    QImage resultImage;
    CropSelection selection;
    QSize osdSize;
    int minWidth = CropRules::kMinWidth;
    int minHeight = CropRules::kMinHeight;
    SpinBoxEx *spinX = nullptr;
    SpinBoxEx *spinY = nullptr;
    SpinBoxEx *spinW = nullptr;
    SpinBoxEx *spinH = nullptr;
    ToolButtonEx *okButton = nullptr;
    ToolButtonEx *cancelButton = nullptr;

    // Nesting depth of frame changes being copied into the fields, and the selection before
    // the outermost one: a start may pass the opposite edge only on its way to a new frame.
    int frameDepth = 0;
    CropSelection beforeFrame;

    CropOptions *options = nullptr;
    CropAspect::Ratio ratio;
    // Says the minimum while the width or height field is refused for being below it.
    QLabel *minimumHint = nullptr;
    bool widthBelowMinimum = false;
    bool heightBelowMinimum = false;
    // OK was refused for a field in its error state; said in the hint until none is.
    bool okRefused = false;
};
