#pragma once

#include "composition/outputframe.h"

#include <QWidget>

class CompositionHost;
class CompositionScene;
class CompositionView;
class QComboBox;
class QLabel;
class QPushButton;
class TypedSpinBox;

// The window of the whole composition: the output frame's size and background above the
// view, the zoom steps and "导出预览…". It follows the main window's changes through refresh
// (asked for with scheduleRefresh after each change) and keeps the frame in the settings.
class CompositionWindow : public QWidget {
    Q_OBJECT

public:
    // The side of a background picture beyond which it is refused unread.
    static constexpr int kMaxPictureSide = 16384;

    explicit CompositionWindow(CompositionHost *host, QWidget *parent = nullptr);
    ~CompositionWindow() override;

    CompositionScene *scene() const { return m_scene; }
    CompositionView *view() const { return m_view; }
    const OutputFrame &frame() const { return m_frame; }

    // The composition drawn as the device shows it into an image of the frame's size, with
    // the frame's background; a null image when it cannot be made.
    QImage renderPreview() const;

public slots:
    // Reads the layers from the host again, once the events already queued have run.
    void scheduleRefresh();
    void refresh();
    void fitToWindow();
    void zoomTo(int percent);
    // Asks for a file name and saves the preview there as a PNG; failures in the error box.
    void exportPreview();
    void chooseBackgroundColour();
    void chooseBackgroundPicture();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void presetChosen(int index);
    void typedSize();

private:
    void applyFrame();
    void saveFrame() const;
    // The picture of the frame's background: false with error set when it cannot be read.
    bool readPicture(const QString &path, QImage &picture, QString &error) const;
    void showSize();

    CompositionHost *m_host;
    OutputFrame m_frame;
    QImage m_picture;
    CompositionScene *m_scene;
    CompositionView *m_view;
    QComboBox *m_sizes;
    TypedSpinBox *m_width;
    TypedSpinBox *m_height;
    QLabel *m_zoomText;
    bool m_refreshPending = false;
    bool m_fitted = false;
};
