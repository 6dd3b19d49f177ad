/*
 * Runs the crop dialog: one accepted selection is kept in step between four number fields, the
 * editor's frame and the keys, and OK cuts it out of the picture. A field's change goes through
 * fieldChanged, which either marks the field or stores the value and moves the frame; a changed
 * frame comes back through on_CutWindowsChangedEvent as field values and meets the same rules. Two
 * guards control this loop: busy silences the field handlers, and frameDepth counts nested frame
 * reports. setSourcePixmap has to run before the dialog is used, as it supplies picture, bound and
 * first selection.
 */
#include "crop/osdimagecutdll.h"

#include "crop/cropoptions.h"
#include "crop/pictureedit.h"
#include "spinboxex.h"
#include "toolbuttonex.h"
#include "ui_osdimagecutdll.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcCrop, "layerdesk.crop")

const QColor kAcceptedColour(210, 210, 210, 255);
const QColor kRejectedColour(255, 0, 0, 255);
const QSize kButtonMinimum(70, 30);
// The fields' grid: the aspect and zoom lists go after its four columns. The hint shares the
// spacer's cell of the frame's outer grid.
constexpr int kOptionsColumn = 4;
constexpr int kHintColumn = 1;
const char kHintStyle[] = "QLabel{color:rgb(255,96,96);padding-left:16px;}";

// The selectors go by object name, so renaming a widget in the form drops its colours without any
// error.
const char kWindowStyle[]
    = "QFrame#OSDImageCutDLL{background:rgb(69,69,69);}"
      "QLabel#label,#label_2{background:rgb(59,59,59);color:rgb(179,179,179);}"
      "QFrame#frame_cutImageToApply,#frame_4{background:rgb(69,69,69);}"
      "QFrame#frame_4{border:none;}"
      "QFrame#frame_changesize{background:rgb(59,59,59);}"
      "QLabel#label_3{background:rgb(59,59,59);}";

const char kEditorFrameStyle[] = "{border:1px solid RGB(15, 15, 15);}";

const char kVerticalScrollStyle[]
    = "QScrollBar:vertical{width:16px;background:rgb(24,24,24);margin:0px,0px,0px,0px;"
      "padding-top:9px;padding-bottom:9px;}"
      "QScrollBar::handle:vertical{width:16px;background:rgb(52,52,52); "
      "border-radius:4px;min-height:20;}"
      "QScrollBar::add-line:vertical{height:16px;width:16px;"
      "border-image:url(:/Resource/Images/ScrollBar/operArea/bottomnormal.png);"
      "subcontrol-position:bottom;}"
      "QScrollBar::sub-line:vertical{height:16px;width:16px;"
      "border-image:url(:/Resource/Images/ScrollBar/operArea/topnormal.png);"
      "subcontrol-position:top;}"
      "QScrollBar::add-line:vertical:hover{height:16px;width:16px;"
      "border-image:url(:/Resource/Images/ScrollBar/operArea/bottomhover.png);"
      "subcontrol-position:bottom;}"
      "QScrollBar::sub-line:vertical:hover{height:16px;width:16px;"
      "border-image:url(:/Resource/Images/ScrollBar/operArea/tophover.png);"
      "subcontrol-position:top;}"
      "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{"
      "background:rgba(0,0,0,10%);border-radius:4px;}";

const char kHorizontalScrollStyle[]
    = "QScrollBar:horizontal{height:16px;background:rgb(24,24,24);margin:0px,0px,0px,0px;"
      "padding-left:9px;padding-right:9px;}"
      "QScrollBar::handle:horizontal{height:16px;background:rgb(52,52,52); "
      "border-radius:4px;min-width:20;}"
      "QScrollBar::add-line:horizontal{width:16px;height:16px;"
      "border-image:url(:/Resource/Images/ScrollBar/operArea/rightnormal.png);"
      "subcontrol-position:right;}"
      "QScrollBar::sub-line:horizontal{width:16px;height:16px;"
      "border-image:url(:/Resource/Images/ScrollBar/operArea/leftnormal.png);"
      "subcontrol-position:left;}"
      "QScrollBar::add-line:horizontal:hover{width:16px;height:16px;"
      "border-image:url(:/Resource/Images/ScrollBar/operArea/righthover.png);"
      "subcontrol-position:right;}"
      "QScrollBar::sub-line:horizontal:hover{width:16px;height:16px;"
      "border-image:url(:/Resource/Images/ScrollBar/operArea/lefthover.png);"
      "subcontrol-position:left;}"
      "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{"
      "background:rgba(0,0,0,10%);border-radius:4px;}";

const char kEditorAreaStyle[] = "{background:rgb(38,38,38);border:1px solid RGB(15, 15, 15);}";

ToolButtonEx *makeButton(QWidget *parent, ButtonType type, const QString &name, const QString &text)
{
    auto *button = new ToolButtonEx(parent, type, QString(), QString());
    button->setObjectName(name);
    button->setText(text);
    button->setMinimumSize(kButtonMinimum);
    return button;
}

// The border flag is more than decoration: fieldsAccepted and updateMinimumHint read it back to
// decide whether OK may crop and whether its message stays.
void markField(SpinBoxEx *spin, bool error)
{
    spin->setBorderErrorMsg(error);
    spin->setFontColor(error ? kRejectedColour : kAcceptedColour);
}

} // namespace

OSDImageCutDLL::OSDImageCutDLL(QWidget *parent)
    : QFrame(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
    , ui(new Ui::OSDImageCutDLL)
{
    ui->setupUi(this);
    spinX = ui->spinBox_contrast_X;
    spinY = ui->spinBox_contrast_Y;
    spinW = ui->spinBox_contrast_W;
    spinH = ui->spinBox_contrast_H;

    okButton = makeButton(ui->frame_4, ButtonConfirm, QStringLiteral("pushButton_ok"), tr("确定"));
    cancelButton
        = makeButton(ui->frame_4, ButtonCancel, QStringLiteral("pushButton_cancel"), tr("取消"));
    ui->horizontalLayout_2->addWidget(okButton);
    ui->horizontalLayout_2->addWidget(cancelButton);

    // The layout adopts the editor.
    editor = new pictureedit(nullptr);
    ui->gridLayout_cutControl->addWidget(editor, 0, 0);

    // These connections are matched by text at run time: a renamed slot or a changed parameter
    // type still compiles, but the connection then fails with only a warning.
    connect(okButton, SIGNAL(clicked()), this, SLOT(on_pushButton_ok_clicked()));
    connect(spinX, SIGNAL(valueChanged(int)), this, SLOT(on_spinBox_contrast_X_valueChanged(int)));
    connect(spinY, SIGNAL(valueChanged(int)), this, SLOT(on_spinBox_contrast_Y_valueChanged(int)));
    connect(spinW, SIGNAL(valueChanged(int)), this, SLOT(on_spinBox_contrast_W_valueChanged(int)));
    connect(spinH, SIGNAL(valueChanged(int)), this, SLOT(on_spinBox_contrast_H_valueChanged(int)));
    connect(editor, SIGNAL(CutWindowsChangedEvent(QRect)), this,
            SLOT(on_CutWindowsChangedEvent(QRect)));
    connect(cancelButton, SIGNAL(clicked()), this, SLOT(on_pushButton_cancel_clicked()));
    connect(editor, SIGNAL(selectionNudged(int, int, bool)), this,
            SLOT(on_selectionNudged(int, int, bool)));

    buildOptions();
    // Needs the editor to exist, since most of the style sheets are handed on to it.
    applyStyles();
}

void OSDImageCutDLL::buildOptions()
{
    options = new CropOptions(ui->frame_changesize, ui->gridLayout_4, kOptionsColumn);
    connect(options, SIGNAL(ratioChanged()), this, SLOT(on_ratioChanged()));
    connect(options, SIGNAL(zoomChanged()), this, SLOT(on_zoomChanged()));

    minimumHint = new QLabel(ui->frame_changesize);
    minimumHint->setObjectName(QStringLiteral("label_minimumHint"));
    minimumHint->setStyleSheet(QLatin1String(kHintStyle));
    // The hint takes the room that the spacer keeps right of the fields and lists, and never
    // widens the window.
    minimumHint->setWordWrap(true);
    // With Ignored, the layout disregards the width that the text asks for, so a long hint wraps
    // instead of pushing the window wider.
    minimumHint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    minimumHint->hide();
    ui->gridLayout_5->addWidget(minimumHint, 0, kHintColumn);
    spinW->setToolTip(tr("宽度至少%1像素").arg(minWidth));
    spinH->setToolTip(tr("高度至少%1像素").arg(minHeight));
}

// A widget deleted by hand leaves its parent's list of children, so the base destructor does not
// delete it a second time.
OSDImageCutDLL::~OSDImageCutDLL()
{
    // The editor goes first, while the fields it reports to still exist.
    delete editor;
}

void OSDImageCutDLL::applyStyles()
{
    setStyleSheet(QString::fromLatin1(kWindowStyle));
    editor->setStyles(
        QString::fromLatin1(kEditorFrameStyle), QString::fromLatin1(kVerticalScrollStyle),
        QString::fromLatin1(kHorizontalScrollStyle), QString::fromLatin1(kEditorAreaStyle));
}

void OSDImageCutDLL::setSourcePixmap(const QSize &osdSize, const QPixmap &pixmap)
{
    // Held until the end: new maximums and values make the fields emit valueChanged, and
    // fieldChanged would otherwise judge half-updated fields against the new picture.
    busy = true;
    cancelButton->show();
    setWindowTitle(tr("选择OSD显示区域"));
    this->osdSize = osdSize;
    sourcePixmap = pixmap;
    // The maximums come before the values, because setValue cuts a value to the range in force;
    // after a smaller picture, the old range could shorten the new numbers.
    spinX->setMaximum(pixmap.width());
    spinW->setMaximum(pixmap.width());
    spinY->setMaximum(pixmap.height());
    spinH->setMaximum(pixmap.height());

    // Each crop starts free; the zoom stays as the user chose it.
    options->resetRatio();
    // resetRatio sends no signal, so on_ratioChanged does not run and both the dialog's copy and
    // the editor's are set here.
    ratio = CropAspect::Ratio();
    editor->setAspectRatio(ratio);
    editor->setZoomMode(options->zoomMode());
    editor->setEditPixmap(sourcePixmap, false);
    editor->setFocus();
    // Stored before the editor and the fields are given it, so that a frame report arriving
    // meanwhile finds the new selection and not the previous picture's.
    selection = CropRules::initialSelection(pixmap.size());
    editor->setSelection(selection.x1, selection.y1, selection.x2, selection.y2);
    spinX->setValue(selection.x1);
    spinY->setValue(selection.y1);
    spinW->setValue(selection.width());
    spinH->setValue(selection.height());
    // A fresh selection carries no error mark from an earlier use.
    for (SpinBoxEx *spin : { spinX, spinY, spinW, spinH })
        markField(spin, false);
    widthBelowMinimum = false;
    heightBelowMinimum = false;
    okRefused = false;
    updateMinimumHint();
    busy = false;
}

// Takes one field's new value through check, and through apply when it is accepted. A refused
// value stays visible in its marked field, while selection and frame keep their last accepted
// state.
void OSDImageCutDLL::fieldChanged(CropRules::Field field, SpinBoxEx *spin, int value)
{
    if (busy)
        return;
    // A locked ratio needs its own path, because apply changes one edge only and would break the
    // ratio.
    if (!ratio.isFree()) {
        lockedFieldChanged(field, spin, value);
        return;
    }
    CropRules::Verdict verdict
        = CropRules::check(field, selection, value, osdSize, minWidth, minHeight);
    // While the fields follow a frame that jumped past the selection's far edge, the start
    // passes that edge for a moment: the width or height field sets the edge next, and
    // on_CutWindowsChangedEvent restores the selection if it does not.
    if (verdict == CropRules::Verdict::PastOppositeEdge && frameDepth > 0)
        verdict = CropRules::Verdict::Accepted;
    if (verdict != CropRules::Verdict::Accepted) {
        refuse(field, spin, value, verdict);
        return;
    }
    // Only the changed field loses its mark; another one may still show a value that was refused.
    markField(spin, false);
    if (field == CropRules::Field::Width)
        widthBelowMinimum = false;
    if (field == CropRules::Field::Height)
        heightBelowMinimum = false;
    updateMinimumHint();
    // The selection is updated before the editor hears of it, because the editor may report the
    // frame back at once, and that report is compared with the fields and the selection.
    selection = CropRules::apply(field, selection, value);
    editor->setSelection(selection.x1, selection.y1, selection.x2, selection.y2);
}

// With a ratio locked, a start moves the whole selection and a width or height brings the
// other side along.
void OSDImageCutDLL::lockedFieldChanged(CropRules::Field field, SpinBoxEx *spin, int value)
{
    // Starts as the present selection, so a value that changes nothing still reaches
    // takeSelection, which clears the marks and puts the fields back in line.
    CropSelection next = selection;
    CropRules::Verdict verdict = CropRules::Verdict::Accepted;
    switch (field) {
    case CropRules::Field::X:
    case CropRules::Field::Y: {
        const bool x = field == CropRules::Field::X;
        const int extent = x ? selection.width() : selection.height();
        // The range is tested here because CropAspect::moved would quietly clamp the start, and
        // the field would never be marked.
        if (value < 0)
            verdict = CropRules::Verdict::Negative;
        else if (value + extent > (x ? osdSize.width() : osdSize.height()))
            verdict = CropRules::Verdict::PastPicture;
        else
            next = CropAspect::moved(selection, x ? value - selection.x1 : 0,
                                     x ? 0 : value - selection.y1, osdSize);
        break;
    }
    case CropRules::Field::Width:
    case CropRules::Field::Height: {
        const int current
            = field == CropRules::Field::Width ? selection.width() : selection.height();
        // Typing the present value again must not run the rounding once more: at 16:9 a selection
        // of 102 x 57 would become 101 x 57 when 57 is entered as its height.
        if (value != current)
            next = CropAspect::resized(selection, field, value, ratio, osdSize, &verdict, minWidth,
                                       minHeight);
        break;
    }
    }
    if (verdict != CropRules::Verdict::Accepted) {
        refuse(field, spin, value, verdict);
        return;
    }
    takeSelection(next);
}

// Marks the field and records the reason, but leaves the selection alone, so the last accepted one
// remains in force.
void OSDImageCutDLL::refuse(CropRules::Field field, SpinBoxEx *spin, int value,
                            CropRules::Verdict verdict)
{
    qCDebug(lcCrop) << spin->objectName() << "refuses" << value << "-"
                    << CropRules::describe(verdict);
    markField(spin, true);
    // Set to false as well as to true: a width that was too small and is now too large must lose
    // its minimum message while it stays marked.
    const bool belowMinimum = verdict == CropRules::Verdict::BelowMinimum;
    if (field == CropRules::Field::Width)
        widthBelowMinimum = belowMinimum;
    if (field == CropRules::Field::Height)
        heightBelowMinimum = belowMinimum;
    updateMinimumHint();
}

// Makes a complete, already checked selection the current one and writes it to fields and frame.
// The four values are set as a group, since a handler running between two of them would see a
// mixture of old and new.
void OSDImageCutDLL::takeSelection(const CropSelection &next)
{
    selection = next;
    // The earlier state is put back, not simply false, so a call made during a longer busy stretch
    // does not end that stretch too soon.
    const bool wasBusy = busy;
    busy = true;
    spinX->setValue(selection.x1);
    spinY->setValue(selection.y1);
    spinW->setValue(selection.width());
    spinH->setValue(selection.height());
    busy = wasBusy;
    for (SpinBoxEx *spin : { spinX, spinY, spinW, spinH })
        markField(spin, false);
    widthBelowMinimum = false;
    heightBelowMinimum = false;
    updateMinimumHint();
    // Comes last: the fields already hold these numbers, so a report of the same frame sets equal
    // values, which emit nothing, and the loop ends.
    editor->setSelection(selection.x1, selection.y1, selection.x2, selection.y2);
}

// Rebuilds the hint from the flags and the fields' marks, so it has to be called after markField
// and after the flags are set.
void OSDImageCutDLL::updateMinimumHint()
{
    QStringList parts;
    if (widthBelowMinimum)
        parts << tr("宽度不能小于%1像素").arg(minWidth);
    if (heightBelowMinimum)
        parts << tr("高度不能小于%1像素").arg(minHeight);
    // The message of a refused OK lasts as long as some field is marked. The flag is worked out
    // anew each time, so correcting the last marked field removes the message.
    if (okRefused) {
        okRefused = false;
        for (SpinBoxEx *spin : { spinX, spinY, spinW, spinH })
            okRefused = okRefused || spin->borderErrorMsg();
    }
    if (okRefused)
        parts << tr("红框中的数值无效,改正后再确定");
    minimumHint->setText(parts.join(QLatin1Char('\n')));
    minimumHint->setVisible(!parts.isEmpty());
}

void OSDImageCutDLL::on_selectionNudged(int dx, int dy, bool resize)
{
    // nudged returns the selection unchanged when the key cannot apply. takeSelection is then
    // skipped, and error marks in the fields survive the key press.
    const CropSelection next
        = CropAspect::nudged(selection, dx, dy, resize, ratio, osdSize, minWidth, minHeight);
    if (next != selection)
        takeSelection(next);
    editor->flashReadout();
}

void OSDImageCutDLL::on_ratioChanged()
{
    // Stored and passed to the editor before the selection is adapted, so field changes and drags
    // that follow already obey the new ratio.
    ratio = options->ratio();
    editor->setAspectRatio(ratio);
    // Unlocking leaves the selection as it is; only a real ratio has to reshape it.
    if (ratio.isFree())
        return;
    const CropSelection next = CropAspect::locked(selection, ratio, osdSize, minWidth, minHeight);
    if (next != selection)
        takeSelection(next);
}

void OSDImageCutDLL::on_zoomChanged()
{
    // Only the view changes: selection and fields are in picture pixels and need no update.
    editor->setZoomMode(options->zoomMode());
}

void OSDImageCutDLL::on_spinBox_contrast_X_valueChanged(int value)
{
    fieldChanged(CropRules::Field::X, spinX, value);
}

void OSDImageCutDLL::on_spinBox_contrast_Y_valueChanged(int value)
{
    fieldChanged(CropRules::Field::Y, spinY, value);
}

void OSDImageCutDLL::on_spinBox_contrast_W_valueChanged(int value)
{
    fieldChanged(CropRules::Field::Width, spinW, value);
}

void OSDImageCutDLL::on_spinBox_contrast_H_valueChanged(int value)
{
    fieldChanged(CropRules::Field::Height, spinH, value);
}

void OSDImageCutDLL::on_CutWindowsChangedEvent(QRect rect)
{
    // Only the outermost report saves the selection to fall back on; a nested one would save a
    // state that is half changed.
    if (frameDepth++ == 0)
        beforeFrame = selection;
    // Each field that really changes runs its handler at once, which may move the frame
    // again and come back here; the nesting settles when frame and selection agree.
    spinX->setValue(rect.left());
    spinY->setValue(rect.top());
    spinW->setValue(rect.width());
    spinH->setValue(rect.height());
    if (--frameDepth > 0)
        return;
    // With no ratio locked, a frame jumping from 0..99 to a start of 150 sets X while x2 is still
    // 99. If the new width is then refused, the selection is left running from 150 to 99.
    const bool inverted = selection.x1 > selection.x2 || selection.y1 > selection.y2;
    // An inverted selection from before the report is no better to return to, so it is not
    // restored.
    const bool soundBefore = beforeFrame.x1 <= beforeFrame.x2 && beforeFrame.y1 <= beforeFrame.y2;
    if (inverted && soundBefore) {
        // The frame jumped with an extent the fields refuse: keep the last sound selection.
        qCDebug(lcCrop) << "frame" << rect << "refused; selection stays" << beforeFrame.rect();
        // frameDepth is 0 again here, so a report caused by the next call starts a new round with
        // this selection as its fallback.
        selection = beforeFrame;
        editor->setSelection(selection.x1, selection.y1, selection.x2, selection.y2);
    }
}

bool OSDImageCutDLL::fieldsAccepted()
{
    // A value still being typed counts as typed: OK never crops past what the fields show.
    for (SpinBoxEx *spin : { spinX, spinY, spinW, spinH })
        spin->interpretText();
    // A separate loop, because interpreting one field can run its handler and mark or clear
    // others; the marks count only once all four values are in.
    for (SpinBoxEx *spin : { spinX, spinY, spinW, spinH }) {
        if (spin->borderErrorMsg())
            return false;
    }
    return true;
}

void OSDImageCutDLL::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        on_pushButton_cancel_clicked();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        // A focused button answers for itself, as in any dialog.
        if (auto *button = qobject_cast<QAbstractButton *>(focusWidget());
            button && isAncestorOf(button)) {
            // With Cancel focused, Enter therefore cancels and does not crop.
            button->click();
            return;
        }
        on_pushButton_ok_clicked();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

// Crops the accepted selection and hands it out with its rectangle in picture pixels. A marked
// field keeps the dialog open, while a selection outside the picture closes it without a result.
void OSDImageCutDLL::on_pushButton_ok_clicked()
{
    if (!fieldsAccepted()) {
        qCDebug(lcCrop) << "OK refused: a field is in its error state";
        // Set before the hint is rebuilt; updateMinimumHint keeps it because at least one field is
        // marked.
        okRefused = true;
        updateMinimumHint();
        return;
    }
    sourceImage = sourcePixmap.toImage();
    // The fields are checked against osdSize, so the image itself is tested here: QImage::copy
    // does not fail outside its bounds but fills the missing area with blank pixels.
    if (!selection.isInside(sourceImage.size())) {
        qCWarning(lcCrop) << "selection" << selection.rect() << "is not inside the picture"
                          << sourceImage.size() << "- nothing cropped";
        close();
        return;
    }
    const QRect rect = selection.rect();
    resultImage = sourceImage.copy(rect);
    // Emitted before closing, so a directly connected receiver has handled the result by the time
    // the dialog closes.
    emit applyCutImage(resultImage, rect);
    close();
}

// Serves the Cancel button and Escape; applyCutImage is not emitted, so a receiver gets no image.
void OSDImageCutDLL::on_pushButton_cancel_clicked()
{
    close();
}
