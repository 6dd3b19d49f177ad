// A second X client for the drop test: a small window that, dragged from with the mouse,
// drags the files named on its command line as a file manager does (text/uri-list, copy or
// move offered) and prints how the drop ended ("copy", "move" or "ignored").
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cstdio>

class DragSource : public QLabel {
public:
    explicit DragSource(const QList<QUrl> &urls)
        : urls(urls)
    {
        setWindowTitle(QStringLiteral("dragsource"));
        setText(QStringLiteral("drag me"));
        setAlignment(Qt::AlignCenter);
        resize(160, 120);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { start = event->pos(); }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton)
            || (event->pos() - start).manhattanLength() < QApplication::startDragDistance())
            return;
        auto *drag = new QDrag(this);
        auto *mime = new QMimeData;
        mime->setUrls(urls);
        drag->setMimeData(mime);
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        std::printf("%s\n",
                    done == Qt::CopyAction       ? "copy"
                        : done == Qt::MoveAction ? "move"
                                                 : "ignored");
        std::fflush(stdout);
        QApplication::quit();
    }

private:
    QList<QUrl> urls;
    QPoint start;
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i)
        urls << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]));
    DragSource source(urls);
    source.move(900, 500);
    source.show();
    return app.exec();
}
