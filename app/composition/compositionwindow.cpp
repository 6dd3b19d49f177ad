/*
 * Puts the output frame's controls above the composition view and keeps three things in step:
 * m_frame with m_picture, the widgets, and the saved settings. A change of size or background goes
 * into m_frame first; applyFrame then hands it to the scene and saveFrame writes it out, while
 * showSize brings the size widgets in line. Layers are not kept here: refresh pulls them from the
 * host, and scheduleRefresh gathers several requests into one pull. The exported preview is
 * rendered afresh from the host's layers, so zoom and selection play no part in it.
 */
#include "composition/compositionwindow.h"

#include "chrome/usersettings.h"

#include "chrome/typedspinbox.h"
#include "chrome/viewzoom.h"
#include "composition/compositionhost.h"
#include "composition/compositionscene.h"
#include "composition/compositionview.h"
#include "composition/layershape.h"

#include "custommegbox.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kStyle = QStringLiteral("QWidget{background:rgb(69,69,69);color:rgb(210,210,210);}"
                                      "QPushButton{padding:2px 8px;}");

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

} // namespace

CompositionWindow::CompositionWindow(CompositionHost *host, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_host(host)
    , m_scene(new CompositionScene(this))
{
    setObjectName(QStringLiteral("compositionWindow"));
    setWindowTitle(tr("合成视图"));
    setStyleSheet(kStyle);
    resize(1000, 640);
    {
        const std::unique_ptr<QSettings> settings = UserSettings::open();
        m_frame.load(*settings);
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);

    row->addWidget(new QLabel(tr("输出尺寸"), this));
    m_sizes = new QComboBox(this);
    m_sizes->setObjectName(QStringLiteral("frameSizes"));
    // Entries stand in the order of presetSizes, since showSize uses an index into that list as
    // the combo box index.
    for (const QSize &size : OutputFrame::presetSizes())
        m_sizes->addItem(sizeText(size), size);
    // Carries no size data, by which presetChosen knows it, and must stay last, where showSize
    // looks for it.
    m_sizes->addItem(tr("自定义"));
    row->addWidget(m_sizes);
    const auto sideField = [this](const char *name, int maximum) {
        auto *field = new TypedSpinBox(this);
        field->setObjectName(QLatin1String(name));
        // Runs before valueChanged is connected, so raising the value to the minimum does not
        // reach typedSize.
        field->setRange(OutputFrame::kMinSide, maximum);
        field->setFixedWidth(70);
        return field;
    };
    m_width = sideField("frameWidth", OutputFrame::kMaxWidth);
    m_height = sideField("frameHeight", OutputFrame::kMaxHeight);
    row->addWidget(m_width);
    row->addWidget(new QLabel(QStringLiteral("x"), this));
    row->addWidget(m_height);

    const auto button = [this, row](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    connect(button(tr("背景颜色…"), "backgroundColour"), &QPushButton::clicked, this,
            &CompositionWindow::chooseBackgroundColour);
    connect(button(tr("背景图片…"), "backgroundPicture"), &QPushButton::clicked, this,
            &CompositionWindow::chooseBackgroundPicture);
    row->addStretch();
    connect(button(tr("适合"), "zoomFit"), &QPushButton::clicked, this,
            &CompositionWindow::fitToWindow);
    for (const int percent : { 50, 100, 200 }) {
        // A named array, because constData points into it and must stay valid until button has
        // copied the name.
        const QByteArray name = "zoom" + QByteArray::number(percent);
        connect(button(QStringLiteral("%1 %").arg(percent), name.constData()),
                &QPushButton::clicked, this, [this, percent]() { zoomTo(percent); });
    }
    m_zoomText = new QLabel(this);
    m_zoomText->setMinimumWidth(48);
    row->addWidget(m_zoomText);
    QPushButton *exportButton = button(tr("导出预览…"), "exportPreview");
    exportButton->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_E));
    exportButton->setToolTip(tr("导出预览 (Ctrl+E)"));
    connect(exportButton, &QPushButton::clicked, this, &CompositionWindow::exportPreview);
    column->addLayout(row);

    m_view = new CompositionView(m_scene, host, this);
    column->addWidget(m_view, 1);
    // refresh leaves the layers alone during a drag, so changes held back are fetched when it
    // ends.
    connect(m_view, &CompositionView::dragEnded, this, &CompositionWindow::scheduleRefresh);
    connect(m_view->zoom(), &ViewZoom::scaleChanged, this, [this](qreal scale) {
        m_zoomText->setText(QStringLiteral("%1 %").arg(qRound(scale * 100)));
    });
    m_zoomText->setText(QStringLiteral("100 %"));

    // activated comes only from the user's choice, whereas valueChanged also follows setValue,
    // which is why showSize must block the fields.
    connect(m_sizes, SIGNAL(activated(int)), this, SLOT(presetChosen(int)));
    connect(m_width, SIGNAL(valueChanged(int)), this, SLOT(typedSize()));
    connect(m_height, SIGNAL(valueChanged(int)), this, SLOT(typedSize()));

    QString error;
    // A saved picture that can no longer be read gives way to the colour without a message; the
    // path is cleared in memory only, until the next saveFrame.
    if (!m_frame.picturePath().isEmpty() && !readPicture(m_frame.picturePath(), m_picture, error))
        m_frame.setPicturePath(QString());
    applyFrame();
    showSize();
    refresh();
}

CompositionWindow::~CompositionWindow() = default;

// Blocks the signals because setValue would otherwise call typedSize halfway: going from 1920 x
// 1080 to 1280 x 720, it would read 1280 x 1080 and store that as the frame.
void CompositionWindow::showSize()
{
    const QSignalBlocker blockSizes(m_sizes);
    const QSignalBlocker blockWidth(m_width);
    const QSignalBlocker blockHeight(m_height);
    // 1280 x 720 gives index 1; a size outside the list gives -1 and selects the last entry.
    const int preset = OutputFrame::presetSizes().indexOf(m_frame.size());
    m_sizes->setCurrentIndex(preset >= 0 ? preset : m_sizes->count() - 1);
    m_width->setValue(m_frame.size().width());
    m_height->setValue(m_frame.size().height());
}

// A loaded picture takes precedence over the colour, so m_picture must be null for the colour to
// show.
void CompositionWindow::applyFrame()
{
    m_scene->setFrameSize(m_frame.size());
    if (!m_picture.isNull())
        m_scene->setBackground(m_picture);
    else
        m_scene->setBackground(m_frame.colour());
}

void CompositionWindow::saveFrame() const
{
    const std::unique_ptr<QSettings> settings = UserSettings::open();
    m_frame.save(*settings);
}

void CompositionWindow::presetChosen(int index)
{
    const QVariant size = m_sizes->itemData(index);
    if (!size.isValid()) {
        // "自定义": the fields take the typed size.
        m_width->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_frame.setSize(size.toSize());
    showSize();
    applyFrame();
    saveFrame();
}

// Runs on a change of either field and takes both values together; showSize then also moves the
// combo box, so 1280 and 720 typed by hand select that preset.
void CompositionWindow::typedSize()
{
    m_frame.setSize(QSize(m_width->value(), m_height->value()));
    showSize();
    applyFrame();
    saveFrame();
}

// Assigns picture only on success and error only on failure, so a caller's picture survives a
// refused file.
bool CompositionWindow::readPicture(const QString &path, QImage &picture, QString &error) const
{
    QImageReader reader(path);
    // The size comes from the header before any pixel is decoded.
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid()) {
        error = tr("无法读取图片: %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) {
        // The path is filled in last, as a later arg would replace a %1 that is part of a file
        // name.
        error = tr("图片过大 (%1 x %2): %3")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(QDir::toNativeSeparators(path));
        return false;
    }
    QImage read = reader.read();
    if (read.isNull()) {
        error = tr("无法读取图片: %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    picture = read.convertToFormat(QImage::Format_RGB32);
    return true;
}

void CompositionWindow::chooseBackgroundColour()
{
    const QColor colour = QColorDialog::getColor(m_frame.colour(), this, tr("背景颜色"));
    if (!colour.isValid())
        return;
    // Path and picture are cleared together: a remaining picture would hide the colour in
    // applyFrame, and a remaining path would bring the picture back at the next start.
    m_frame.setColour(colour);
    m_frame.setPicturePath(QString());
    m_picture = QImage();
    applyFrame();
    saveFrame();
}

void CompositionWindow::chooseBackgroundPicture()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("背景图片"), QString(),
                                                      tr("图片 (*.png *.bmp *.jpg *.jpeg)"));
    if (path.isEmpty())
        return;
    // Read into a local first, so a failure leaves the present background untouched.
    QImage picture;
    QString error;
    if (!readPicture(path, picture, error)) {
        CustomMegBox::waringMessageBox(this, tr("错误提示"), error, tr("OK"));
        return;
    }
    m_picture = picture;
    m_frame.setPicturePath(path);
    applyFrame();
    saveFrame();
}

QImage CompositionWindow::renderPreview() const
{
    CompositionRenderer renderer;
    renderer.setFrameSize(m_frame.size());
    renderer.setBackground(m_frame.colour());
    if (!m_picture.isNull())
        renderer.setBackground(m_picture);
    // Each layer is turned into its recorded form, as LayerShape::setLayer does for the view, so
    // both start from the same pixels.
    QList<CompositionRenderer::Layer> layers = m_host->compositionLayers();
    for (CompositionRenderer::Layer &layer : layers)
        layer = LayerShape::recorded(std::move(layer));
    const QImage frame = renderer.render(layers);
    // The device's picture is opaque: saved without an alpha channel.
    return frame.isNull() ? frame : frame.convertToFormat(QImage::Format_RGB32);
}

void CompositionWindow::exportPreview()
{
    QString path = QFileDialog::getSaveFileName(this, tr("导出预览"), QString(),
                                                QStringLiteral("PNG (*.png)"));
    if (path.isEmpty())
        return;
    // shot.jpg becomes shot.jpg.png, while shot.PNG is kept.
    if (QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".png");
    const QImage preview = renderPreview();
    if (preview.isNull()) {
        CustomMegBox::waringMessageBox(
            this, tr("错误提示"), tr("无法生成预览 (%1)").arg(sizeText(m_frame.size())), tr("OK"));
        return;
    }
    if (!preview.save(path, "PNG")) {
        CustomMegBox::waringMessageBox(this, tr("错误提示"),
                                       tr("无法保存预览: %1").arg(QDir::toNativeSeparators(path)),
                                       tr("OK"));
    }
}

void CompositionWindow::scheduleRefresh()
{
    // A closed view reads the layers when it is shown again.
    if (m_refreshPending || !isVisible())
        return;
    // Further calls return early until refresh clears the flag, so ten changes in one event cost
    // one reading of the layers.
    m_refreshPending = true;
    QTimer::singleShot(0, this, &CompositionWindow::refresh);
}

void CompositionWindow::refresh()
{
    // Cleared before the drag check, or a refresh skipped during a drag would block later
    // requests.
    m_refreshPending = false;
    // A drag moves its layer itself; the rest follows once it ends.
    if (m_view->isDragging())
        return;
    m_scene->setLayers(m_host->compositionLayers());
    m_scene->setSelectedLayer(m_host->currentLayerIndex());
}

void CompositionWindow::fitToWindow()
{
    m_view->zoom()->fit(m_scene->frameRect());
}

void CompositionWindow::zoomTo(int percent)
{
    // The decimal divisor keeps the fraction: 50 gives 0.5, where an integer division would give
    // 0.
    m_view->zoom()->setScale(percent / 100.0);
}

void CompositionWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Catches up on changes made while hidden, which scheduleRefresh ignores.
    refresh();
    if (!m_fitted) {
        m_fitted = true;
        // The first showing fits the frame, once the layout has given the view its size.
        layout()->activate();
        fitToWindow();
    }
}
