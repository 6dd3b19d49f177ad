// Files dropped on the window from a file manager, with Qt's drag events over a canvas:
// pictures become layers (a tab each, up to the tab limit), projects import, anything else
// is named in an error box, and drags without local files are refused.
#include "datamodelleftovers.h"
#include "layerdesktestaccess.h"
#include "modaldriver.h"
#include "projectfixtures.h"
#include "resources/resources.h"
#include "shell/filedrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace ProjectFixtures;

class FileDropTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void acceptsLocalFilesOnly_data();
    void acceptsLocalFilesOnly();
    void dropOpens_data();
    void dropOpens();
    void dropStopsAtTabLimit();
    void dropWithoutDataOpensFilesOfTheDrag();

private:
    QString path(const QString &name) const { return dir.filePath(name); }
    // Drags urls over the middle of the current canvas, as a file manager does, and drops them
    // when the window took the drag; true when it took it.
    static bool dragAndDrop(LayerDesk &desk, const QList<QUrl> &urls);

    QTemporaryDir dir;
};

void FileDropTest::initTestCase()
{
    QVERIFY(dir.isValid());
    initLayerdeskResources();
    QVERIFY(saveProject(path(QStringLiteral("two.pic")), { QSize(8, 6), QSize(5, 4) }, 1));
    QVERIFY(patternImage(QSize(9, 9), 3).save(path(QStringLiteral("a.png"))));
    QVERIFY(patternImage(QSize(4, 12), 4).save(path(QStringLiteral("b.bmp"))));
    QVERIFY(patternImage(QSize(6, 2), 5).save(path(QStringLiteral("c.jpg"))));
    QVERIFY(writeAll(path(QStringLiteral("notes.txt")), "not a picture"));
}

void FileDropTest::cleanup()
{
    freeDataModelLeftovers();
}

bool FileDropTest::dragAndDrop(LayerDesk &desk, const QList<QUrl> &urls)
{
    LayerDeskTestAccess access(desk);
    QWidget *canvas = access.currentView()->viewport();
    const QPoint at = canvas->rect().center();
    QMimeData mime;
    mime.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drop);
    // The files only read: a move would let the file manager delete them.
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

void FileDropTest::acceptsLocalFilesOnly_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QStringList>("files");
    const QUrl local = QUrl::fromLocalFile(QStringLiteral("/tmp/a b.png"));
    const QUrl web(QStringLiteral("https://example.org/a.png"));
    QTest::newRow("local file") << QList<QUrl> { local } << QStringList { "/tmp/a b.png" };
    QTest::newRow("web address") << QList<QUrl> { web } << QStringList();
    QTest::newRow("both, local kept")
        << QList<QUrl> { web, local } << QStringList { "/tmp/a b.png" };
    QTest::newRow("no urls") << QList<QUrl>() << QStringList();
}

void FileDropTest::acceptsLocalFilesOnly()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QStringList, files);
    QMimeData mime;
    mime.setUrls(urls);
    if (urls.isEmpty())
        mime.setText(QStringLiteral("/tmp/a.png"));
    QCOMPARE(FileDrop::localFiles(&mime), files);

    // The window takes the drag exactly when it carries local files, and nothing else opens.
    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    QCOMPARE(dragAndDrop(desk, urls), !files.isEmpty());
}

void FileDropTest::dropOpens_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<QSize>>("layers"); // one per tab, in tab order; empty size: no layer
    QTest::addColumn<QStringList>("named"); // in the error box
    QTest::newRow("pictures") << QStringList { "a.png", "b.bmp", "c.jpg" }
                              << QList<QSize> { { 9, 9 }, { 4, 12 }, { 6, 2 } } << QStringList();
    QTest::newRow("project") << QStringList { "two.pic" } << QList<QSize> { { 8, 6 }, { 5, 4 } }
                             << QStringList();
    QTest::newRow("mixed") << QStringList { "a.png", "notes.txt", "two.pic" }
                           << QList<QSize> { { 8, 6 }, { 5, 4 }, { 9, 9 } }
                           << QStringList { "notes.txt" };
    QTest::newRow("unknown only") << QStringList { "notes.txt" } << QList<QSize> { {} }
                                  << QStringList { "notes.txt" };
    QTest::newRow("missing picture") << QStringList { "gone.png", "a.png" }
                                     << QList<QSize> { { 9, 9 } } << QStringList { "gone.png" };
}

void FileDropTest::dropOpens()
{
    QFETCH(QStringList, names);
    QFETCH(QList<QSize>, layers);
    QFETCH(QStringList, named);
    QList<QUrl> urls;
    for (const QString &name : names)
        urls << QUrl::fromLocalFile(path(name));

    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    LayerDeskTestAccess access(desk);
    auto *drop = desk.findChild<FileDrop *>();
    QVERIFY(drop);
    QSignalSpy opened(drop, &FileDrop::filesDropped);
    QString boxText;
    QPointer<QTimer> box;
    if (!named.isEmpty()) {
        box = ModalDriver::whenModal([&boxText](QWidget *modal) {
            if (auto *label = modal->findChild<QLabel *>(QStringLiteral("textLabel")))
                boxText = label->text();
            if (auto *ok = modal->findChild<QAbstractButton *>(QStringLiteral("okButton")))
                QTest::mouseClick(ok, Qt::LeftButton);
        });
    }

    QVERIFY(dragAndDrop(desk, urls));
    // The files open after the drop event has been answered; the window's slot runs first.
    QVERIFY(opened.wait());
    delete box;

    for (const QString &name : named)
        QVERIFY2(boxText.contains(QDir::toNativeSeparators(path(name))), qPrintable(boxText));
    if (named.isEmpty())
        QVERIFY2(boxText.isEmpty(), qPrintable(boxText));
    QCOMPARE(access.tabs()->count(), layers.size());
    for (int i = 0; i < layers.size(); ++i) {
        const QList<OSDItem *> items = access.items(i);
        if (layers.at(i).isEmpty()) {
            QVERIFY(items.isEmpty());
            continue;
        }
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->loadedImage().size(), layers.at(i));
        QCOMPARE(items.first()->pos(), QPointF(0, 0));
    }
}

void FileDropTest::dropStopsAtTabLimit()
{
    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    LayerDeskTestAccess access(desk);
    for (int i = 0; i < 48; ++i)
        emit access.tabs()->notifyAddTable(0);
    QCOMPARE(access.tabs()->count(), 49);
    auto *drop = desk.findChild<FileDrop *>();
    QSignalSpy opened(drop, &FileDrop::filesDropped);
    QString shown;
    ModalDriver::clickInModal(QStringLiteral("okButton"), &shown);

    // The empty 49th tab takes the first, a 50th the second; the third meets the limit.
    QVERIFY(dragAndDrop(desk,
                        { QUrl::fromLocalFile(path(QStringLiteral("a.png"))),
                          QUrl::fromLocalFile(path(QStringLiteral("b.bmp"))),
                          QUrl::fromLocalFile(path(QStringLiteral("c.jpg"))) }));
    QVERIFY(opened.wait());
    QVERIFY2(shown.contains(QStringLiteral("限制OSD数量为50,不能再添加.")), qPrintable(shown));
    QCOMPARE(access.tabs()->count(), 50);
    QCOMPARE(access.items(48).size(), 1);
    QCOMPARE(access.items(48).first()->loadedImage().size(), QSize(9, 9));
    QCOMPARE(access.items(49).size(), 1);
    QCOMPARE(access.items(49).first()->loadedImage().size(), QSize(4, 12));
}

// Over X a source (Qt's own among them) may hand out no data once its drop is under way: the
// files it offered while over the window are the drop's.
void FileDropTest::dropWithoutDataOpensFilesOfTheDrag()
{
    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    LayerDeskTestAccess access(desk);
    auto *drop = desk.findChild<FileDrop *>();
    QSignalSpy opened(drop, &FileDrop::filesDropped);
    QWidget *canvas = access.currentView()->viewport();
    const QPoint at = canvas->rect().center();
    QMimeData offered;
    offered.setUrls({ QUrl::fromLocalFile(path(QStringLiteral("a.png"))) });
    QDragEnterEvent enter(at, Qt::CopyAction, &offered, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    QVERIFY(enter.isAccepted());
    QMimeData gone;
    QDropEvent dropped(at, Qt::CopyAction, &gone, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &dropped);
    QVERIFY(dropped.isAccepted());
    QVERIFY(opened.wait());
    QCOMPARE(access.items(0).size(), 1);
    QCOMPARE(access.items(0).first()->loadedImage().size(), QSize(9, 9));

    // A later drag that offers nothing is refused, whatever came before.
    QDragEnterEvent empty(at, Qt::CopyAction, &gone, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &empty);
    QVERIFY(!empty.isAccepted());
}

QTEST_MAIN(FileDropTest)
#include "tst_filedrop.moc"
