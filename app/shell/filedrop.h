#pragma once

#include <QObject>
#include <QStringList>

class QMimeData;
class QWidget;

// Lets a window take files dropped on it from a file manager: a drag is accepted when it
// carries at least one local file, anywhere over the window where no child takes it, and over
// the children given to watch() (a canvas, whose scene would take the drag and refuse it). The
// files of a drop are reported once the drop event has been answered, so that the dragging
// program is released before any message box of the window runs.
class FileDrop : public QObject {
    Q_OBJECT

public:
    explicit FileDrop(QWidget *window);

    // Takes drags of files over widget too, before the widget sees them.
    void watch(QWidget *widget);

    // The local files a drag carries, in its order; URLs of other schemes are left out.
    static QStringList localFiles(const QMimeData *mime);

signals:
    void filesDropped(const QStringList &files);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The files of the drag over the window, as it offered them.
    QStringList m_dragFiles;
};
