#include "shell/filedrop.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

FileDrop::FileDrop(QWidget *window)
    : QObject(window)
{
    watch(window);
}

void FileDrop::watch(QWidget *widget)
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

QStringList FileDrop::localFiles(const QMimeData *mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files << url.toLocalFile();
    }
    return files;
}

namespace {

// A file manager offers to copy or move; the window only reads the files, so it copies.
void acceptAsCopy(QDropEvent *event)
{
    if (event->possibleActions() & Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}

} // namespace

bool FileDrop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const QStringList files = localFiles(drag->mimeData());
        if (event->type() == QEvent::DragEnter || !files.isEmpty())
            m_dragFiles = files;
        if (m_dragFiles.isEmpty()) {
            drag->ignore();
        } else {
            acceptAsCopy(drag);
        }
        return true;
    }
    case QEvent::DragLeave:
        m_dragFiles.clear();
        return QObject::eventFilter(watched, event);
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // Over X, a source may no longer hand out its data once the drop is under way: the
        // files it offered while over the window are the drop's.
        QStringList files = localFiles(drop->mimeData());
        if (files.isEmpty())
            files = m_dragFiles;
        m_dragFiles.clear();
        if (files.isEmpty()) {
            drop->ignore();
            return true;
        }
        acceptAsCopy(drop);
        QTimer::singleShot(0, this, [this, files]() { emit filesDropped(files); });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
