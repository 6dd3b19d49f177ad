// The colour-key panel, the keying of the current layer and the colour read-out.
#include "shell/layerdesk.h"

#include "canvas/osditem.h"
#include "chrome/typedspinbox.h"
#include "colourkey/colourtipguard.h"
#include "colourkey/doubleslider.h"
#include "colourkey/layerkeyer.h"
#include "colourkey/pickrange.h"
#include "colourkey/picksource.h"
#include "exchange/layerrecords.h"
#include "exchange/truncatedcoordinate.h"
#include "undo/keyenablecommand.h"
#include "undo/layerchange.h"
#include "undo/undohistory.h"

#include "checkboxex.h"
#include "custommegbox.h"
#include "labelex.h"
#include "pushbuttonex.h"
#include "spinboxex.h"
#include "tablewidgetex.h"
#include "videocontrolosd.h"

#include <QColorDialog>
#include <QFrame>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QVBoxLayout>

#include <QSignalBlocker>

#include <utility>

namespace {

const QString kCaptionStyle
    = QStringLiteral("text-align:center;font:SimSun Arial;color:rgb(210,210,210);");
const QString kSwatchTail = QStringLiteral(
    "border-width: 1px;border-color: rgb(22,22,22);border-style: solid;border-radius: 3px;");
const QString kResetStyle = QStringLiteral(
    "PushButtonEx{color: #929292; background-color:rgb(69,69,69);border-width: 1px;"
    "border-color: rgb(110,110,110);border-style: solid; border-radius: 14px; outline: none;"
    "height:28px;min-width:46px;padding-left:12px; padding-right:12px;}"
    "PushButtonEx:hover{background-color: #303238;border-color:rgb(222,89,15);color:#fdfdfd;}"
    "PushButtonEx:pressed{background-color: #1a1a1a;border-color:rgb(222,89,15);color:#fdfdfd;}");

// The fill swatch before any fill colour is chosen.
const QString kFirstFillSwatchStyle = QStringLiteral("background-color:black;") + kSwatchTail;

// The widest texts of the colour read-outs and of the range numbers.
const QString kWidestColour = QStringLiteral("(255,255,255)");
const QString kWidestLevel = QStringLiteral("255");

// The colour tip sits this far below the pointer.
const int kTipDrop = 122;

QString fillSwatchStyle(const QColor &colour)
{
    return QStringLiteral("background-color:") + colour.name(QColor::HexRgb) + QLatin1Char(';')
        + kSwatchTail;
}

// "(r,g,b)" of a colour, as the read-out and the picked colour show it.
QString colourText(const QColor &colour)
{
    return QStringLiteral("(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// The swatch of a colour read out, given its text.
QString colourSwatchStyle(const QString &text)
{
    return QStringLiteral("background-color:rgb") + text + QLatin1Char(';') + kSwatchTail;
}

void showRange(QLabel *minLabel, QLabel *maxLabel, int low, int high)
{
    minLabel->setText(QString::number(low));
    maxLabel->setText(QString::number(high));
}

// Lets go of the layer's references to its previous pixels (its images, pixmap and the
// record's image) just before they are rebuilt, so that a caller holding the previous image
// is left its only holder and can write the new pixels into it: a layer holds one keyed
// image at any time, and a slider step writes into memory that is mapped and in cache.
// The record holds no packed bytes between changes (LayerRecords), only its image.
void releaseKeyedPixels(OSDItem *item)
{
    item->setLayerImage(QImage(), item->isPicture());
    item->setPixmap(QPixmap());
    if (VideoControlOSD *record = item->osdRecord())
        record->setPImageValue(nullptr);
}

QString channelStyle(const char *rgb)
{
    return QStringLiteral("text-align:center;font:SimSun Arial;color:rgb(%1);")
        .arg(QLatin1String(rgb));
}

QLabel *panelLine(QWidget *parent, int thickness)
{
    auto *line = new QLabel(parent);
    line->setMinimumHeight(thickness);
    line->setMaximumHeight(thickness);
    line->setMinimumWidth(0);
    line->setMaximumWidth(16777215);
    line->setStyleSheet(QStringLiteral("background-color: rgb(8,7,12);"));
    return line;
}

QLabel *fixedLabel(QWidget *parent, const QString &text, const QSize &size, const QString &style)
{
    auto *label = new QLabel(parent);
    label->setText(text);
    label->setFixedSize(size);
    label->setStyleSheet(style);
    return label;
}

// Widens a fixed-size label, when needed, so that widest shows whole in the label's own font
// (its style sheet's, once polished); a label wide enough keeps its width.
void fitWidthToText(QLabel *label, const QString &widest)
{
    label->ensurePolished();
    const int frame = label->width() - label->contentsRect().width();
    const int needed = label->fontMetrics().horizontalAdvance(widest) + frame + 2;
    if (label->width() < needed)
        label->setFixedWidth(needed);
}

QVBoxLayout *sliderColumn()
{
    auto *column = new QVBoxLayout;
    column->setSpacing(3);
    column->setContentsMargins(0, 0, 0, 0);
    return column;
}

} // namespace

void LayerDesk::buildPropertyPanel()
{
    QFrame *panel = propertyPanel;
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    column->setContentsMargins(0, 0, 0, 0);

    panelTitle = new QLabel(tr("属性界面"), panel);
    panelTitle->setStyleSheet(kCaptionStyle);
    panelTitle->setFixedHeight(25);
    column->addWidget(panelTitle, 0, Qt::AlignHCenter);
    column->addWidget(panelLine(panel, 2));

    auto *enableRow = new QHBoxLayout;
    enableRow->setSpacing(6);
    enableRow->setContentsMargins(8, 10, 8, 10);
    keyEnableCheck = new CheckBoxEx(panel);
    keyEnableCheck->setText(tr("扣色启用"));
    keyEnableCheck->setFixedSize(75, 22);
    keyEnableCheck->setFontColor(QColor(220, 220, 220));
    enableRow->addWidget(keyEnableCheck);
    enableRow->addStretch();
    resetButton = new PushButtonEx(panel, BtnType(0));
    resetButton->setText(tr("重置"));
    resetButton->setFixedSize(60, 28);
    resetButton->setStyleSheet(kResetStyle);
    connect(resetButton, SIGNAL(clicked()), this, SLOT(slot_Resetbutton()));
    enableRow->addWidget(resetButton);
    column->addLayout(enableRow);
    column->addWidget(panelLine(panel, 1));

    auto *currentRow = new QHBoxLayout;
    currentRow->setSpacing(0);
    currentRow->setContentsMargins(8, 10, 8, 10);
    currentColorCaption = fixedLabel(panel, tr("当前色"), QSize(50, 22),
                                     QStringLiteral("QLabel{color:rgb(210,210,210);}"));
    currentRow->addWidget(currentColorCaption);
    currentRow->addSpacing(3);
    currentColorSwatch = fixedLabel(panel, QString(), QSize(30, 22),
                                    QStringLiteral("background-color:rgb(0,0,0);") + kSwatchTail);
    currentRow->addWidget(currentColorSwatch);
    currentRow->addSpacing(2);
    currentColorText
        = fixedLabel(panel, QStringLiteral("(--,--,--)"), QSize(100, 23), kCaptionStyle);
    currentColorText->setAlignment(Qt::AlignCenter);
    fitWidthToText(currentColorText, kWidestColour);
    currentRow->addWidget(currentColorText);
    column->addLayout(currentRow);
    column->addWidget(panelLine(panel, 1));

    auto *rangeBlock = new QVBoxLayout;
    rangeBlock->setSpacing(3);
    rangeBlock->setContentsMargins(0, 10, 0, 10);
    auto *headingRow = new QHBoxLayout;
    headingRow->setSpacing(6);
    headingRow->setContentsMargins(8, 0, 8, 0);
    headingRow->addWidget(fixedLabel(panel, tr("扣色范围调整"), QSize(170, 22), kCaptionStyle));
    headingRow->addStretch();
    rangeBlock->addLayout(headingRow);

    auto *sliderRow = new QHBoxLayout;
    sliderRow->setSpacing(2);
    sliderRow->setContentsMargins(8, 0, 8, 0);
    const char *channels[] = { "255,0,0", "0,255,0", "0,0,255" };
    const char *letters[] = { "R", "G", "B" };
    const QColor sliderColours[] = { QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255) };
    DoubleSlider **sliders[] = { &sliderRed, &sliderGreen, &sliderBlue };
    QLabel **minLabels[] = { &minLabelRed, &minLabelGreen, &minLabelBlue };
    QLabel **maxLabels[] = { &maxLabelRed, &maxLabelGreen, &maxLabelBlue };
    const char *rangeSlots[] = { SLOT(slot_setColorR(int, int)), SLOT(slot_setColorG(int, int)),
                                 SLOT(slot_setColorB(int, int)) };
    QVBoxLayout *letterColumn = sliderColumn();
    QVBoxLayout *sliderCol = sliderColumn();
    QVBoxLayout *minColumn = sliderColumn();
    QVBoxLayout *maxColumn = sliderColumn();
    for (int c = 0; c < 3; ++c) {
        const QString style = channelStyle(channels[c]);
        letterColumn->addWidget(fixedLabel(panel, QLatin1String(letters[c]), QSize(10, 22), style));
        *sliders[c] = new DoubleSlider(panel, sliderColours[c]);
        connect(*sliders[c], SIGNAL(signal_valueChanged(int, int)), this, rangeSlots[c]);
        sliderCol->addWidget(*sliders[c]);
        *minLabels[c] = fixedLabel(panel, QStringLiteral("0"), QSize(23, 22), style);
        fitWidthToText(*minLabels[c], kWidestLevel);
        minColumn->addWidget(*minLabels[c]);
        *maxLabels[c] = fixedLabel(panel, QStringLiteral("255"), QSize(23, 22), style);
        fitWidthToText(*maxLabels[c], kWidestLevel);
        maxColumn->addWidget(*maxLabels[c]);
    }
    sliderRow->addLayout(letterColumn);
    sliderRow->addLayout(sliderCol);
    sliderRow->addSpacing(8);
    sliderRow->addLayout(minColumn);
    sliderRow->addLayout(maxColumn);
    rangeBlock->addLayout(sliderRow);
    column->addLayout(rangeBlock);
    column->addWidget(panelLine(panel, 1));

    auto *fillRow = new QHBoxLayout;
    fillRow->setSpacing(6);
    fillRow->setContentsMargins(8, 10, 8, 10);
    fillColorCaption = fixedLabel(panel, tr("填充色"), QSize(50, 22), kCaptionStyle);
    fillRow->addWidget(fillColorCaption);
    fillRow->addStretch();
    fillSwatch = new LabelEx(panel);
    fillSwatch->setAlignment(Qt::AlignCenter);
    fillSwatch->setFixedSize(40, 22);
    fillSwatch->setStyleSheet(kFirstFillSwatchStyle);
    connect(fillSwatch, SIGNAL(signal_mouseclicked()), this,
            SLOT(slot_displayColorFormColorDialog()));
    fillRow->addWidget(fillSwatch);
    fillRow->addSpacing(100);
    column->addLayout(fillRow);
    column->addWidget(panelLine(panel, 1));

    // Below the controls of before, so that those keep their places: the pick's tolerance,
    // the count of the last keying, and the layer's position.
    auto *pickBlock = new QVBoxLayout;
    pickBlock->setSpacing(3);
    pickBlock->setContentsMargins(0, 10, 0, 10);
    // A pick widens each range by the tolerance around the picked colour.
    auto *toleranceRow = new QHBoxLayout;
    toleranceRow->setSpacing(6);
    toleranceRow->setContentsMargins(8, 0, 8, 0);
    toleranceRow->addWidget(fixedLabel(panel, tr("容差"), QSize(70, 22), kCaptionStyle));
    toleranceSpin = new TypedSpinBox(panel);
    toleranceSpin->setRange(0, PickRange::kMaxTolerance);
    toleranceSpin->setValue(pickTolerance);
    toleranceSpin->setFixedSize(60, 22);
    connect(toleranceSpin, SIGNAL(valueChanged(int)), this, SLOT(slot_setPickTolerance(int)));
    connect(toleranceSpin, SIGNAL(returnPressed(bool)), this, SLOT(slot_returnToCanvas()));
    toleranceRow->addWidget(toleranceSpin);
    toleranceRow->addStretch();
    pickBlock->addLayout(toleranceRow);
    auto *countRow = new QHBoxLayout;
    countRow->setContentsMargins(8, 0, 8, 0);
    keyedCountText = new QLabel(QStringLiteral("--"), panel);
    keyedCountText->setStyleSheet(kCaptionStyle);
    keyedCountText->setMinimumHeight(22);
    countRow->addWidget(keyedCountText);
    pickBlock->addLayout(countRow);
    column->addLayout(pickBlock);
    column->addWidget(panelLine(panel, 1));
    buildPositionRow(column);

    // The device preview and the keyed layers' records follow the check box at once.
    connect(keyEnableCheck, SIGNAL(toggled(bool)), this, SLOT(slot_keyEnableToggled(bool)));

    column->addStretch();
    panel->setLayout(column);
}

void LayerDesk::buildColorTip(QGraphicsView *view)
{
    colorTip = new QFrame(view);
    // A tool tip to the window manager: no entry in the window list, no frame, no focus.
    colorTip->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    colorTip->setWindowOpacity(0.8);
    // The read-out must not take the keyboard from the window (its undo keys among them).
    colorTip->setAttribute(Qt::WA_ShowWithoutActivating);
    colorTip->setFixedSize(101, 24);
    colorTip->hide();
    new ColourTipGuard(colorTip, view->viewport(), this);
    auto *layout = new QHBoxLayout(colorTip);
    layout->setSpacing(0);
    layout->setContentsMargins(1, 0, 0, 0);
    colorTipSwatch = new QLabel(colorTip);
    colorTipSwatch->setFixedSize(18, 18);
    colorTipSwatch->setStyleSheet(QStringLiteral("background-color:rgb(0,0,0);"));
    layout->addWidget(colorTipSwatch);
    layout->addSpacing(2);
    colorTipText = new QLabel(colorTip);
    colorTipText->setFixedSize(80, 24);
    colorTipText->setText(QStringLiteral("(--,--,--)"));
    fitWidthToText(colorTipText, kWidestColour);
    // The tip grows with its text: margin, swatch and spacing beside it.
    colorTip->setFixedWidth(qMax(colorTip->width(), 1 + 18 + 2 + colorTipText->width()));
    layout->addWidget(colorTipText);
}

qint64 LayerDesk::keyImage(QImage &image)
{
    return LayerKeyer(keySettings()).keyInPlace(image);
}

QRect LayerDesk::keyCropOf(const OSDItem *item) const
{
    const VideoControlOSD *record = item->osdRecord();
    return record && item->isPicture() ? record->CutImageSize() : QRect();
}

void LayerDesk::showKeyResult(OSDItem *item, const LayerKeyer::Result &result)
{
    item->setKeyCount(result.replaced, result.total);
    item->setCropKeyCount(result.cropReplaced, result.cropTotal);
    item->setLayerImage(result.keyed, item->isPicture());
    showLayerAsSaved(item);
    if (VideoControlOSD *record = item->osdRecord())
        LayerRecords::applyKeyedImage(record, result.keyed, result.recordFill,
                                      result.recordKeyEnabled);
}

void LayerDesk::slot_applyDataForDataModel()
{
    const int tab = layerTabs->currentIndex();
    const LayerKeyer keyer(keySettings());
    for (OSDItem *item : layerItems(currentView())) {
        // The whole picture, crop or not: the record keeps it whole and the crop is cut from it.
        if (!unkeyedImages.contains(tab))
            unkeyedImages.insert(tab, item->loadedImage());
        // The previous keyed pixels take the new ones when nothing else holds them (a slider
        // step); otherwise the keyed image shares the unkeyed pixels until keying writes them.
        // Either way one copy per keying.
        QImage previous = item->loadedImage();
        // The record's packed bytes are made from its image when they are read
        // (LayerRecords::packedBytes), so a step reads the unkeyed pixels once and writes the
        // keyed ones once.
        releaseKeyedPixels(item);
        const LayerKeyer::Result result
            = keyer.key(unkeyedImages.value(tab), keyCropOf(item), std::move(previous));
        showKeyResult(item, result);
    }
    showKeyedCount();
}

KeySettings LayerDesk::keySettings() const
{
    KeySettings settings;
    settings.rangeMin = keyRangeMin;
    settings.rangeMax = keyRangeMax;
    settings.fill = fillColor;
    settings.keyEnabled = keyEnableCheck && keyEnableCheck->isChecked();
    settings.picked = pickedColour;
    settings.tolerance = pickTolerance;
    settings.fillChosen = fillColourChosen;
    return settings;
}

void LayerDesk::showKeySettings(const KeySettings &settings)
{
    keyRangeMin = settings.rangeMin;
    keyRangeMax = settings.rangeMax;
    showKeyRanges(settings.rangeMin, settings.rangeMax);
    fillColor = settings.fill;
    fillColourChosen = settings.fillChosen;
    fillSwatch->setStyleSheet(settings.fillChosen ? fillSwatchStyle(settings.fill)
                                                  : kFirstFillSwatchStyle);
    {
        const QSignalBlocker blocker(keyEnableCheck);
        keyEnableCheck->setChecked(settings.keyEnabled);
    }
    pickedColour = settings.picked;
    if (settings.picked.isValid()) {
        const QString text = colourText(settings.picked);
        currentColorSwatch->setStyleSheet(colourSwatchStyle(text));
        currentColorText->setText(text);
    } else {
        currentColorSwatch->setStyleSheet(QStringLiteral("background-color:rgb(0,0,0);")
                                          + kSwatchTail);
        currentColorText->setText(QStringLiteral("(--,--,--)"));
    }
    pickTolerance = settings.tolerance;
    if (toleranceSpin->value() != settings.tolerance) {
        const QSignalBlocker blocker(toleranceSpin);
        toleranceSpin->setValue(settings.tolerance);
    }
}

void LayerDesk::showKeyRanges(const QColor &low, const QColor &high)
{
    const struct {
        DoubleSlider *slider;
        QLabel *minLabel;
        QLabel *maxLabel;
        int low;
        int high;
    } channels[] = {
        { sliderRed, minLabelRed, maxLabelRed, low.red(), high.red() },
        { sliderGreen, minLabelGreen, maxLabelGreen, low.green(), high.green() },
        { sliderBlue, minLabelBlue, maxLabelBlue, low.blue(), high.blue() },
    };
    for (const auto &channel : channels) {
        channel.slider->setMinValueNosignalAndUpdate(channel.low);
        channel.slider->setMaxValueNosignalAndUpdate(channel.high);
        channel.minLabel->setText(QString::number(channel.low));
        channel.maxLabel->setText(QString::number(channel.high));
    }
}

void LayerDesk::setKeyRanges(const QColor &low, const QColor &high)
{
    showKeyRanges(low, high);
    keyRangeMin = low;
    keyRangeMax = high;
    slot_applyDataForDataModel();
}

void LayerDesk::showKeyedCount()
{
    if (!keyedCountText)
        return;
    const QList<OSDItem *> items = layerItems(currentView());
    const OSDItem *item = items.value(0);
    // The count of what the layer shows: its crop while the crop switch is on.
    const bool crop
        = item && item->isPicture() && item->isCutEnabled() && item->cropKeyedPixels() >= 0;
    const qint64 keyed = !item ? -1 : crop ? item->cropKeyedPixels() : item->keyedPixels();
    const qint64 total = !item ? 0 : crop ? item->cropKeyedTotal() : item->keyedTotal();
    if (keyed < 0) {
        keyedCountText->setText(QStringLiteral("--"));
        return;
    }
    const double share = total > 0 ? 100.0 * double(keyed) / double(total) : 0.0;
    const QLocale grouping(QLocale::English, QLocale::UnitedStates);
    keyedCountText->setText(tr("已扣除 %1 像素 (%2%)")
                                .arg(grouping.toString(keyed))
                                .arg(QString::number(share, 'f', 1)));
}

PickSource LayerDesk::pickSourceOf(const OSDItem *item) const
{
    const QImage shown = item->currentImage();
    const QImage unkeyed = unkeyedImages.value(layerTabs->currentIndex());
    // Only the layer's own whole picture is read in its place.
    if (unkeyed.size() != item->loadedImage().size())
        return PickSource(shown, QImage(), QPoint());
    QPoint cropOffset;
    const VideoControlOSD *record = item->osdRecord();
    if (item->isPicture() && item->isCutEnabled() && record && !record->CutImageSize().isNull())
        cropOffset = record->CutImageSize().intersected(unkeyed.rect()).topLeft();
    return PickSource(shown, unkeyed, cropOffset);
}

void LayerDesk::slot_setPickTolerance(int tolerance)
{
    const int previous = pickTolerance;
    pickTolerance = qBound(0, tolerance, int(PickRange::kMaxTolerance));
    if (!pickedColour.isValid() || pickTolerance == previous)
        return;
    // A key that the last pick set follows the tolerance: the picked colour keyed again with
    // the new ranges. Ranges moved on the sliders since are left alone.
    const PickRange was = PickRange::around(pickedColour, previous);
    if (was.low.rgb() != keyRangeMin.rgb() || was.high.rgb() != keyRangeMax.rgb())
        return;
    LayerChange change(history.get(), LayerChange::Kind::Tolerance);
    const PickRange range = PickRange::around(pickedColour, pickTolerance);
    setKeyRanges(range.low, range.high);
    change.commit();
}

void LayerDesk::showKeyPreview(OSDItem *item)
{
    item->setKeyPreview(keyEnableCheck && keyEnableCheck->isChecked());
}

void LayerDesk::releaseHiddenKeyPreviews()
{
    QGraphicsView *current = currentView();
    if (current == shownView)
        return;
    // Only the shown canvas draws, so only the one shown last can hold a preview.
    for (OSDItem *item : layerItems(shownView))
        item->releaseKeyPreview();
    shownView = current;
}

void LayerDesk::slot_setKeyPreview(bool on)
{
    for (int i = 0; i < layerTabs->count(); ++i) {
        for (OSDItem *item : layerItems(qobject_cast<QGraphicsView *>(layerTabs->widget(i))))
            item->setKeyPreview(on);
    }
}

void LayerDesk::slot_keyEnableToggled(bool on)
{
    // What the canvas previews is what an export carries: every layer keyed with a fill
    // colour takes the box's state as its record's key flag, on every tab.
    QList<OSDItem *> flipped;
    for (int i = 0; i < layerTabs->count(); ++i) {
        for (OSDItem *item : layerItems(qobject_cast<QGraphicsView *>(layerTabs->widget(i)))) {
            VideoControlOSD *record = item->osdRecord();
            if (record && record->selectColor().isValid() && record->IsSelectColor() != on) {
                record->setIsSelectColor(on);
                flipped << item;
            }
        }
    }
    slot_setKeyPreview(on);
    auto *command = new KeyEnableCommand(history.get(), on, flipped);
    command->setAlreadyApplied();
    history->push(command);
}

void LayerDesk::slot_setColorR(int x, int y)
{
    LayerChange change(history.get(), LayerChange::Kind::KeyRange, 0);
    showRange(minLabelRed, maxLabelRed, x, y);
    keyRangeMin.setRed(x);
    keyRangeMax.setRed(y);
    slot_applyDataForDataModel();
    change.commit();
}

void LayerDesk::slot_setColorG(int x, int y)
{
    LayerChange change(history.get(), LayerChange::Kind::KeyRange, 1);
    showRange(minLabelGreen, maxLabelGreen, x, y);
    keyRangeMin.setGreen(x);
    keyRangeMax.setGreen(y);
    slot_applyDataForDataModel();
    change.commit();
}

void LayerDesk::slot_setColorB(int x, int y)
{
    LayerChange change(history.get(), LayerChange::Kind::KeyRange, 2);
    showRange(minLabelBlue, maxLabelBlue, x, y);
    keyRangeMin.setBlue(x);
    keyRangeMax.setBlue(y);
    slot_applyDataForDataModel();
    change.commit();
}

void LayerDesk::slot_setColorOfMouse(double x, double y, double PicX, double PicY)
{
    for (OSDItem *item : layerItems(currentView())) {
        QColor colour;
        if (!pickSourceOf(item).colourAt(PicX, PicY, &colour))
            continue;
        const QString text = colourText(colour);
        const QString style = colourSwatchStyle(text);

        if (colorPickArmed) {
            LayerChange change(history.get(), LayerChange::Kind::Pick);
            KeySettings settings = keySettings();
            settings.picked = colour;
            const PickRange range = PickRange::around(colour, pickTolerance);
            settings.rangeMin = range.low;
            settings.rangeMax = range.high;
            showKeySettings(settings);
            slot_applyDataForDataModel();
            colorPickArmed = false;
            change.commit();
        }

        if (colorTip) {
            const QPoint pointer(truncatedCoordinate(x), truncatedCoordinate(y));
            colorTip->move(mapToParent(pointer) + QPoint(0, kTipDrop));
            colorTipText->setText(text);
            colorTipSwatch->setStyleSheet(style);
        }
    }
}

void LayerDesk::slot_displayColorFormColorDialog()
{
    const QColor colour
        = QColorDialog::getColor(fillColor, this, QString(), QColorDialog::ColorDialogOptions());
    if (!colour.isValid())
        return;
    // Shown at once; the layer takes the new colour at its next keying.
    LayerChange change(history.get(), LayerChange::Kind::FillColour);
    KeySettings settings = keySettings();
    settings.fill = colour;
    settings.fillChosen = true;
    showKeySettings(settings);
    change.commit();
}

void LayerDesk::slot_displayColorFormColorDialogBegin()
{
    const QColor colour
        = QColorDialog::getColor(keyRangeMin, this, QString(), QColorDialog::ColorDialogOptions());
    if (colour.isValid())
        keyRangeMin = colour;
}

void LayerDesk::slot_displayColorFormColorDialogEnd()
{
    const QColor colour
        = QColorDialog::getColor(keyRangeMax, this, QString(), QColorDialog::ColorDialogOptions());
    if (colour.isValid())
        keyRangeMax = colour;
}

void LayerDesk::slot_Resetbutton()
{
    LayerChange change(history.get(), LayerChange::Kind::KeyReset);
    // The signalling setters key the current layer on the way when a value changes.
    const struct {
        DoubleSlider *slider;
        QLabel *minLabel;
        QLabel *maxLabel;
    } channels[] = {
        { sliderRed, minLabelRed, maxLabelRed },
        { sliderGreen, minLabelGreen, maxLabelGreen },
        { sliderBlue, minLabelBlue, maxLabelBlue },
    };
    for (const auto &channel : channels) {
        channel.slider->setMaxValueAndUpdate(255);
        channel.minLabel->setText(QStringLiteral("0"));
        channel.slider->setMinValueAndUpdate(0);
        channel.maxLabel->setText(QStringLiteral("255"));
    }
    // The rest of the panel as it first was; the check box and the tolerance stay.
    KeySettings settings;
    settings.keyEnabled = keyEnableCheck->isChecked();
    settings.tolerance = pickTolerance;
    settings.fillChosen = true;
    showKeySettings(settings);

    restoreUnkeyedLayer();
    showKeyedCount();
    // The reset is made; the box only tells of it.
    change.commit();

    CustomMegBox::informationMessageBox(this, tr("提示"),
                                        QStringLiteral("OSD")
                                            + QString::number(layerTabs->currentIndex() + 1)
                                            + tr(" 已经复位成功。"),
                                        tr("OK"));
}

void LayerDesk::restoreUnkeyedLayer()
{
    const auto entry = unkeyedImages.constFind(layerTabs->currentIndex());
    if (entry == unkeyedImages.constEnd())
        return;
    const LayerKeyer keyer(keySettings());
    for (OSDItem *item : layerItems(currentView())) {
        releaseKeyedPixels(item);
        showKeyResult(item, keyer.restore(entry.value()));
    }
}

void LayerDesk::slot_itemHoverEnter(QPointF)
{
    if (colorTip)
        colorTip->show();
}

void LayerDesk::slot_itemHoverLeave()
{
    if (colorTip)
        colorTip->hide();
}

void LayerDesk::slot_mouseClicked()
{
    colorPickArmed = true;
}
