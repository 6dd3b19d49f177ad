// The pages of an imported project: a page that has not been shown holds no corner buttons,
// zoom keys or menus; the first visit makes them, in the corner, with their keys acting on
// that page alone. A page looks the same as one styled on its own.
#include "datamodelleftovers.h"
#include "layerdesktestaccess.h"
#include "projectfixtures.h"
#include "resources/resources.h"

#include "canvas/canvasmovetoggle.h"
#include "canvas/canvaszoombutton.h"
#include "canvas/layerview.h"
#include "chrome/viewzoom.h"
#include "tablewidgetex.h"

#include <QGraphicsScene>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace ProjectFixtures;

namespace {

constexpr int kLayers = 4;

// The corner buttons a page holds, whether made or not.
int cornerWidgets(QWidget *page)
{
    return page->findChildren<CanvasZoomButton *>().size()
        + page->findChildren<CanvasMoveToggle *>().size();
}

} // namespace

class LayerPagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cornerButtonsComeWithFirstVisit();
    void cornerButtonsAskedBeforeShow();
    void pageLooksAsStyledOnItsOwn();

private:
    // A shown, active window holding the kLayers layers of the project.
    void open(LayerDesk &desk);

    QTemporaryDir dir;
    QString project;
};

void LayerPagesTest::initTestCase()
{
    QVERIFY(dir.isValid());
    initLayerdeskResources();
    project = dir.filePath(QStringLiteral("pages.pic"));
    QVERIFY(saveProject(project, QVector<QSize>(kLayers, QSize(64, 48)).toList(), 3));
}

void LayerPagesTest::cleanup()
{
    freeDataModelLeftovers();
}

void LayerPagesTest::open(LayerDesk &desk)
{
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    desk.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&desk));
    LayerDeskTestAccess access(desk);
    access.importProject({ project });
    QCOMPARE(access.tabs()->count(), kLayers);
    QCOMPARE(access.tabs()->currentIndex(), kLayers - 1);
}

// Only the pages shown have their buttons and keys (the first, the window's own page before
// the import, and the last, current one); a first visit makes another page's, in its corner,
// and its keys zoom that page alone.
void LayerPagesTest::cornerButtonsComeWithFirstVisit()
{
    LayerDesk desk;
    open(desk);
    LayerDeskTestAccess access(desk);
    for (int tab = 1; tab < kLayers - 1; ++tab) {
        QVERIFY(!access.view(tab)->isVisible());
        QCOMPARE(cornerWidgets(access.view(tab)), 0);
        QVERIFY(access.view(tab)->actions().isEmpty());
    }
    auto *last = qobject_cast<LayerView *>(access.view(kLayers - 1));
    QVERIFY(last);
    QTRY_VERIFY(last->isVisible());
    QCOMPARE(cornerWidgets(last), 2);
    QVERIFY(!last->actions().isEmpty());

    access.tabs()->setCurrentIndex(1);
    auto *page = qobject_cast<LayerView *>(access.view(1));
    QVERIFY(page);
    QTRY_VERIFY(page->isVisible());
    QCOMPARE(cornerWidgets(page), 2);
    CanvasZoomButton *button = page->findChild<CanvasZoomButton *>();
    CanvasMoveToggle *toggle = page->findChild<CanvasMoveToggle *>();
    QCOMPARE(page->zoomButton(), button);
    QCOMPARE(page->moveToggle(), toggle);
    QVERIFY(button->isVisible());
    QVERIFY(toggle->isVisible());
    const QRect viewport = page->viewport()->geometry();
    QVERIFY(viewport.contains(button->geometry()));
    QVERIFY(button->geometry().right() > viewport.right() - 20);
    QVERIFY(toggle->geometry().right() < button->geometry().left());
    // The pages not visited still hold none.
    QCOMPARE(cornerWidgets(access.view(2)), 0);

    page->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(page->hasFocus());
    QTest::keyClick(page, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(page->zoom()->scale(), 2.0);
    QCOMPARE(button->text(), QStringLiteral("200%"));
    QCOMPARE(last->zoom()->scale(), 1.0);

    // The move switch turns the page's drags into moves as before.
    QVERIFY(!page->isMoveSwitchOn());
    QSignalSpy toggled(page, &LayerView::moveSwitchToggled);
    toggle->click();
    QVERIFY(page->isMoveSwitchOn());
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.first().first().toBool(), true);
}

// A view asked for its buttons before it is shown has them from then on; the show that follows
// shows them in the corner, at the zoom the view has by then.
void LayerPagesTest::cornerButtonsAskedBeforeShow()
{
    QWidget window;
    window.resize(400, 300);
    auto *view = new LayerView(&window);
    view->setGeometry(0, 0, 400, 300);
    view->setScene(new QGraphicsScene(0, 0, 3000, 3000, view));
    QCOMPARE(cornerWidgets(view), 0);
    QVERIFY(!view->isMoveSwitchOn());
    CanvasZoomButton *button = view->zoomButton();
    QVERIFY(button);
    QCOMPARE(view->zoomButton(), button);
    QCOMPARE(cornerWidgets(view), 2);
    view->zoom()->setScale(0.5);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(cornerWidgets(view), 2);
    QVERIFY(button->isVisible());
    QVERIFY(view->moveToggle()->isVisible());
    QCOMPARE(button->text(), QStringLiteral("50%"));
    QTRY_VERIFY(button->geometry().right() > view->viewport()->geometry().right() - 20);
}

// A page, its scroll bars, viewport and corner buttons, looks pixel for pixel as the same page
// with the canvas look set on the page itself.
void LayerPagesTest::pageLooksAsStyledOnItsOwn()
{
    LayerDesk desk;
    open(desk);
    LayerDeskTestAccess access(desk);
    QGraphicsView *page = access.view(kLayers - 1);
    QTRY_VERIFY(page->isVisible());
    QVERIFY(page->horizontalScrollBar()->isVisible());
    QVERIFY(page->verticalScrollBar()->isVisible());
    QCOMPARE(page->styleSheet(), QString());
    const QImage shared = page->grab().toImage();
    page->setStyleSheet(QStringLiteral("#pView{background:rgb(38,38,38);border:0px;}"));
    const QImage own = page->grab().toImage();
    QCOMPARE(shared.size(), own.size());
    QVERIFY(shared == own);
    // The canvas colour around the layer, not the window's grey.
    const QPoint corner = page->viewport()->geometry().bottomRight() - QPoint(4, 4);
    QCOMPARE(shared.pixelColor(corner * shared.devicePixelRatio()), QColor(38, 38, 38));
}

QTEST_MAIN(LayerPagesTest)
#include "tst_layerpages.moc"
