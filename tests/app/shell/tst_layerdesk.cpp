// The main window as it first appears: title, flags, toolbar, first tab, panel.
#include "chrome/framelesshelper.h"
#include "layerdesktestaccess.h"
#include "modaldriver.h"
#include "resources/resources.h"

#include <QApplication>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

class LayerDeskTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void titleAndFlags();
    void toolbarOrder();
    void firstTab();
    void scrollsToOriginOnceTheLoopRuns();
    void sameLayoutWithoutStyleSheet();
    void escapeAndEnterKeepWindow_data();
    void escapeAndEnterKeepWindow();
    void dialogsKeepEscape();
};

void LayerDeskTest::initTestCase()
{
    initLayerdeskResources();
}

void LayerDeskTest::titleAndFlags()
{
    LayerDesk desk;
    QCOMPARE(desk.windowTitle(), QStringLiteral("Orvella V1.0.0.Y3"));
    // Qt completes the three button hints with the title and system-menu hints of a
    // normal system frame; nothing frameless or dialog-like is added.
    const Qt::WindowFlags flags = desk.windowFlags();
    const Qt::WindowFlags buttons
        = Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    QCOMPARE(flags & buttons, buttons);
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(!(flags & Qt::FramelessWindowHint));
    QVERIFY(!(flags & Qt::CustomizeWindowHint));
    QVERIFY(desk.isWindow());
    QCOMPARE(desk.size(), QSize(850, 620));
    QCOMPARE(desk.objectName(), QStringLiteral("LayerDesk"));
}

void LayerDeskTest::toolbarOrder()
{
    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    LayerDeskTestAccess access(desk);

    // Walk the toolbar row and name what a user sees, from the left.
    QStringList seen;
    QHBoxLayout *row = access.toolbarRow();
    for (int i = 0; i < row->count(); ++i) {
        QWidget *w = row->itemAt(i)->widget();
        if (!w || !w->isVisible())
            continue;
        if (auto *holder = qobject_cast<QPushButton *>(w)) {
            QCOMPARE(holder->size(), QSize(50, 68));
            QVERIFY(holder->isFlat());
            seen << holder->toolTip();
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            QCOMPARE(label->width(), 2);
            seen << QStringLiteral("|");
        }
    }
    // Each tooltip names the command's keys after its text.
    QCOMPARE(seen,
             QStringList({ "导入 (Ctrl+O)", "导出 (Ctrl+S, Ctrl+Shift+S)", "|",
                           "图片 (Ctrl+Shift+P)", "文字 (Ctrl+Shift+T)" }));

    QPushButton *clear = access.holder(0);
    QCOMPARE(clear->toolTip(), QStringLiteral("清除"));
    QVERIFY(!clear->isVisible());
}

void LayerDeskTest::firstTab()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    QCOMPARE(access.tabs()->count(), 1);
    QCOMPARE(access.tabs()->tabText(0), QStringLiteral("OSD1"));
    QVERIFY(access.usedNumbers().test(0));
    QVERIFY(access.usedNumbers().test(1));
    QCOMPARE(int(access.usedNumbers().count()), 2);

    QGraphicsView *view = access.view(0);
    QVERIFY(view);
    QCOMPARE(view->objectName(), QStringLiteral("pView"));
    QCOMPARE(view->sceneRect(), QRectF(0, 0, 5000, 3000));
    QVERIFY(view->renderHints() & QPainter::Antialiasing);
    QCOMPARE(view->transformationAnchor(), QGraphicsView::AnchorUnderMouse);
    QCOMPARE(view->scene()->parent(), &desk);

    QVERIFY(access.colorTip());
    QCOMPARE(access.colorTip()->parentWidget(), view);
    QVERIFY(access.colorTip()->isHidden());
    // 101 wide, or wider where the font in use needs it for "(255,255,255)".
    QCOMPARE(access.colorTip()->height(), 24);
    QCOMPARE(access.colorTip()->width(), qMax(101, 1 + 18 + 2 + access.colorTipText()->width()));
    QCOMPARE(access.colorTipText()->text(), QStringLiteral("(--,--,--)"));

    QCOMPARE(access.propertyPanel()->width(), 220);
    QVERIFY(access.framelessHelper());
    QCOMPARE(access.framelessHelper()->parent(), &desk);
}

void LayerDeskTest::scrollsToOriginOnceTheLoopRuns()
{
    LayerDesk desk;
    desk.show();
    LayerDeskTestAccess access(desk);
    QGraphicsView *view = access.view(0);
    // Scrolled away before the event loop runs; the queued reset brings both bars back.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    QVERIFY(view->horizontalScrollBar()->value() > 0);
    QTRY_COMPARE(view->verticalScrollBar()->value(), 0);
    QTRY_COMPARE(view->horizontalScrollBar()->value(), 0);
}

void LayerDeskTest::sameLayoutWithoutStyleSheet()
{
    auto geometries = [](LayerDesk &desk) {
        desk.show();
        if (!QTest::qWaitForWindowExposed(&desk))
            qWarning("window not exposed");
        LayerDeskTestAccess access(desk);
        QList<QRect> rects;
        for (int i = 0; i < 5; ++i)
            rects << access.holder(i)->geometry();
        rects << access.tabs()->geometry() << access.propertyPanel()->geometry();
        return rects;
    };

    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    QVERIFY(applyApplicationStyleSheet(*app));
    QVERIFY(app->styleSheet().contains(QStringLiteral("QScrollBar")));
    LayerDesk styled;
    const QList<QRect> withSheet = geometries(styled);

    app->setStyleSheet(QString());
    Q_CLEANUP_RESOURCE(layerdesk);
    QVERIFY(!applyApplicationStyleSheet(*app));
    QVERIFY(app->styleSheet().isEmpty());
    LayerDesk plain;
    QCOMPARE(geometries(plain), withSheet);
    QCOMPARE(LayerDeskTestAccess(plain).tabs()->tabText(0), QStringLiteral("OSD1"));
    Q_INIT_RESOURCE(layerdesk);
}

void LayerDeskTest::escapeAndEnterKeepWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("afterCommand");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    QTest::newRow("Return") << int(Qt::Key_Return) << false;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false;
    QTest::newRow("Esc after a command") << int(Qt::Key_Escape) << true;
    QTest::newRow("Return after a command") << int(Qt::Key_Return) << true;
}

// The keys reach the window as the platform delivers them: the window stays open, and no
// command runs again, even when the command last used holds the focus.
void LayerDeskTest::escapeAndEnterKeepWindow()
{
    QFETCH(int, key);
    QFETCH(bool, afterCommand);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    desk.show();
    QVERIFY(QTest::qWaitForWindowActive(&desk));
    if (afterCommand) {
        // "图片", its file dialog cancelled: the command's button keeps the focus of the click.
        ModalDriver::whenModal([](QWidget *modal) {
            ModalDriver::pressFileDialogButton(modal, QDialogButtonBox::Cancel);
        });
        QWidget *button = access.pictureButton();
        QTest::mouseClick(desk.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          button->mapTo(&desk, button->rect().center()));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        desk.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&desk));
        QVERIFY(access.holder(3)->isAncestorOf(QApplication::focusWidget()));
    }

    bool dialogOpened = false;
    const QPointer<QTimer> wait = ModalDriver::whenModal([&dialogOpened](QWidget *modal) {
        dialogOpened = true;
        modal->close();
    });
    // A command's dialog is modal: it would have been opened and closed inside the key press.
    QTest::keyClick(desk.windowHandle(), Qt::Key(key));
    delete wait.data();
    QVERIFY(!dialogOpened);
    QVERIFY(desk.isVisible());
    QCOMPARE(desk.result(), 0);
    QCOMPARE(access.tabs()->count(), 1);
}

// The question the window asks still closes on Esc, as a "否" would.
void LayerDeskTest::dialogsKeepEscape()
{
    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    desk.show();
    QVERIFY(QTest::qWaitForWindowActive(&desk));
    QTest::mouseClick(access.tabs()->addButton(), Qt::LeftButton);
    QCOMPARE(access.tabs()->count(), 2);

    bool asked = false;
    ModalDriver::whenModal([&asked](QWidget *modal) {
        asked = true;
        QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
    });
    QAbstractButton *close = access.tabs()->closeButton(1);
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(asked);
    QCOMPARE(access.tabs()->count(), 2);
    QVERIFY(desk.isVisible());
}

QTEST_MAIN(LayerDeskTest)
#include "tst_layerdesk.moc"
