#pragma once

#include "crop/cropaspect.h"
#include "crop/cropzoom.h"

#include <QObject>

class QComboBox;
class QGridLayout;
class QLabel;
class QWidget;

// The crop dialog's two choices beside its fields: the aspect lock ("自由", "16:9", "4:3",
// "1:1") and the zoom ("适应", "100%", "200%"), each with its label, placed into two
// columns of the fields' grid. Free and fitted are the defaults.
class CropOptions : public QObject {
    Q_OBJECT

public:
    // Adds the labels and lists to grid at column (and column + 1), rows 0 and 1; parent
    // owns the widgets.
    CropOptions(QWidget *parent, QGridLayout *grid, int column);
    ~CropOptions() override;

    CropAspect::Ratio ratio() const;
    CropZoom::Mode zoomMode() const;
    // Back to "自由" without a signal.
    void resetRatio();

signals:
    void ratioChanged();
    void zoomChanged();

private slots:
    void on_comboBox_aspect_activated(int index);
    void on_comboBox_zoom_activated(int index);

private:
    QComboBox *aspectList = nullptr;
    QComboBox *zoomList = nullptr;
    QLabel *aspectLabel = nullptr;
    QLabel *zoomLabel = nullptr;
};
