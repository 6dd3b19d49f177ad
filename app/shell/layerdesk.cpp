/*
 * Builds the main window with its first tab, takes it down in a fixed order, and finds the layers
 * of a tab. The constructor creates the undo history, lets buildUi() make the widgets, and then
 * runs the setUp steps, which come after the widgets exist. A tab's page is a graphics view
 * showing a scene; lookups go from the tab strip to the view, its scene and the scene's items, and
 * give null or an empty list when a link is missing. Tab numbers in use are bits of usedNumbers.
 */
#include "shell/layerdesk.h"

#include "canvas/layerview.h"
#include "canvas/osditem.h"
#include "chrome/customtoolbutton.h"
#include "chrome/framelesshelper.h"
#include "shell/filedrop.h"
#include "undo/undohistory.h"

#include "tablewidgetex.h"

#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The look of every canvas page, set once on the page stack: pages made there share its style
// instead of each building a style of its own for itself, its scroll bars and its viewport.
const QString kViewStyle = QStringLiteral("#pView{background:rgb(38,38,38);border:0px;}");
const QString kLineStyle = QStringLiteral("background-color: rgb(8,7,12);");

// A dark horizontal rule of the given thickness.
QLabel *horizontalLine(QWidget *parent, int thickness)
{
    auto *line = new QLabel(parent);
    // Equal minimum and maximum heights fix the thickness, while the width stays free to follow
    // the layout.
    line->setMinimumSize(0, thickness);
    line->setMaximumSize(16777215, thickness);
    line->setStyleSheet(kLineStyle);
    return line;
}

} // namespace

LayerDesk::LayerDesk(QWidget *parent)
    : QDialog(parent, Qt::WindowFlags())
{
    setWindowTitle(QStringLiteral("Orvella V1.0.0.Y3"));
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    // The history reaches the window only through LayerHost. That base is private, so the
    // conversion works only inside the class. No widget exists yet at this point.
    history.reset(new UndoHistory(static_cast<LayerHost *>(this)));
    buildUi();
    setUpUndo();
    setUpFileDrop();
    setUpCommandKeys();
    setUpRecentProjects();
    setUpComposition();
    // A zero timer fires from the event loop, so the slot runs after the constructor has returned.
    QTimer::singleShot(0, this, SLOT(slot_splitesetZero()));
}

// The order matters: left to its unique_ptr, the history would go only after this body, when the
// pages had already been discarded. The loop counts upwards through the strip, so discardPage()
// must leave the tab itself in place; a removal would shift the indexes and skip pages.
LayerDesk::~LayerDesk()
{
    // The history's steps free what they keep while the window still stands.
    history.reset();
    // The tab strip reports its tabs going while the window's children are deleted; the
    // window's slots must not see that.
    disconnect(layerTabs, nullptr, this, nullptr);
    // Layers free their records with them; views, scenes and items are children of the window.
    for (int i = 0; i < layerTabs->count(); ++i)
        discardPage(layerTabs->widget(i));
    unkeyedImages.clear();
}

void LayerDesk::paintEvent(QPaintEvent *) { }

// Gets the keys that the focused child did not handle. Accepting Esc and Enter here ends them
// before QDialog can close the window or press its default button.
void LayerDesk::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void LayerDesk::buildUi()
{
    resize(850, 620);
    setObjectName(QStringLiteral("LayerDesk"));
    // A rule without a selector also reaches the child widgets, so those with no background of
    // their own take this grey.
    setStyleSheet(QStringLiteral("background:rgb(69,69,69);"));

    mainLayout = new QHBoxLayout(this);
    mainLayout->setSpacing(6);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    contentColumn = new QVBoxLayout;
    contentColumn->setSpacing(0);
    contentColumn->setContentsMargins(0, 0, 0, 0);

    contentColumn->addWidget(horizontalLine(this, 2));

    toolbarRow = new QHBoxLayout;
    toolbarRow->setSpacing(12);
    toolbarRow->setContentsMargins(0, 0, 0, 0);
    toolbarRow->addSpacing(22);

    // Each command is a flat holder button carrying a picture-and-label button.
    auto addCommand = [this](QPushButton *&holder, CustomToolButton *&button, const char *label,
                             const QString &icon, const char *slot) {
        holder = new QPushButton(this);
        holder->setFlat(true);
        holder->setFixedSize(50, 68);
        // QT_TR_NOOP only marks the label for translation; the lookup happens here, once, so the
        // translators must be installed before the window is built.
        holder->setToolTip(tr(label));
        button = new CustomToolButton(holder);
        button->setIconAndText(icon, tr(label));
        connect(button, SIGNAL(clicked()), this, slot);
        // Enter must not press the command that has the focus again.
        holder->setAutoDefault(false);
        for (QPushButton *inner : holder->findChildren<QPushButton *>())
            inner->setAutoDefault(false);
        toolbarRow->addWidget(holder);
    };
    const QString icons = QStringLiteral(":/osdimage/res/osdimage/");
    addCommand(newHolder, newButton, QT_TR_NOOP("清除"), icons + "btn_toolbar_new.png",
               SLOT(slot_createButten()));
    // The command is built and connected, but a hidden widget takes no room in the row.
    newHolder->setVisible(false);
    addCommand(importHolder, importButton, QT_TR_NOOP("导入"), icons + "btn_toolbar_leadingin.png",
               SLOT(slot_inputButten()));
    addCommand(exportHolder, exportButton, QT_TR_NOOP("导出"), icons + "btn_toolbar_leadingout.png",
               SLOT(slot_outputButten()));
    auto *separator = new QLabel(this);
    separator->setFixedWidth(2);
    separator->setStyleSheet(QStringLiteral("background:rgb(8,7,12);"));
    toolbarRow->addWidget(separator);
    addCommand(pictureHolder, pictureButton, QT_TR_NOOP("图片"), icons + "btn_toolbar_image.png",
               SLOT(slot_picturnButten()));
    addCommand(textHolder, textButton, QT_TR_NOOP("文字"), icons + "btn_toolbar_text.png",
               SLOT(slot_textButten()));

    // The expanding spacer takes the spare width and keeps the commands at the left.
    toolbarSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    toolbarRow->addItem(toolbarSpacer);
    contentColumn->addLayout(toolbarRow);

    toolbarLine = horizontalLine(this, 2);
    contentColumn->addWidget(toolbarLine);

    layerTabs = new TableWidgetEx(this, TableWidgetType(1), tr("OSD"));
    connect(layerTabs, SIGNAL(signals_removeTable(int)), this, SLOT(on_removeTable(int)));
    connect(layerTabs, SIGNAL(notifyAddTable(int)), this, SLOT(on_notifyAddTable(int)));
    // A click on a tab runs both slots, in the order of these two connections.
    connect(layerTabs, SIGNAL(tabBarClicked(int)), this, SLOT(on_currentTableChanged(int)));
    connect(layerTabs, SIGNAL(tabBarClicked(int)), this, SLOT(on_testNum(int)));
    connect(layerTabs, SIGNAL(signal_removeAllTable()), this, SLOT(slot_removeAllTable()));
    // Set before createFirstTab(), so that the first page is already made under this style. Its
    // #pView selector matches the object name given in createLayerView().
    pageStack()->setStyleSheet(kViewStyle);

    createFirstTab();
    layerTabs->setBMovedCornerButton(true);
    layerTabs->setTabListButtonShown(true);

    auto *contentRow = new QHBoxLayout;
    contentRow->setContentsMargins(0, 0, 0, 0);
    contentRow->setSpacing(0);
    contentRow->addWidget(layerTabs);
    auto *verticalLine = new QLabel(this);
    verticalLine->setMinimumSize(2, 0);
    verticalLine->setMaximumSize(2, 9999);
    verticalLine->setStyleSheet(kLineStyle);
    contentRow->addWidget(verticalLine);
    propertyPanel = new QFrame(this);
    propertyPanel->setFixedWidth(220);
    buildPropertyPanel();
    contentRow->addWidget(propertyPanel);
    contentColumn->addLayout(contentRow);
    mainLayout->addLayout(contentColumn);

    framelessHelper = new Utils::FramelessHelper(this);
    framelessHelper->attachTo(this);
    Utils::FramelessHelper::setDragBandHeight(30);
    framelessHelper->setMoveEnabled(true);
    framelessHelper->setResizeEnabled(true);
    framelessHelper->setMoveRubberBand(false);
    framelessHelper->setResizeRubberBand(true);
}

QWidget *LayerDesk::pageStack() const
{
    auto *stack = layerTabs->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Searching direct children only keeps a stack nested deeper, such as one inside a page, from
    // being taken for the strip's own.
    return stack ? static_cast<QWidget *>(stack) : const_cast<LayerDesk *>(this);
}

QGraphicsView *LayerDesk::createLayerView(QGraphicsScene *scene, bool firstTab)
{
    // Made in the tab strip's page stack, where addTab puts it: a page moved there from
    // another parent is styled a second time, with all of its children.
    auto *view = new LayerView(pageStack());
    view->setObjectName(QStringLiteral("pView"));
    if (firstTab)
        view->setRenderHint(QPainter::Antialiasing, true);
    view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    // The view's own rectangle takes precedence over the scene's, so the scrollable area does not
    // grow or shrink with the items: 5000 by 3000 for the first tab, 3000 by 3000 for the others.
    view->setSceneRect(0, 0, firstTab ? 5000 : 3000, 3000);
    view->setScene(scene);
    watchCanvasKeys(view);
    // Still null while buildUi() makes the first tab, so that viewport is not watched from here;
    // views made once the member is set are.
    if (fileDrop)
        fileDrop->watch(view->viewport());
    return view;
}

void LayerDesk::createFirstTab()
{
    // Number 0 is marked as taken before the search, so on a fresh window the loop stops at 1: the
    // tab is named "OSD1" and bits 0 and 1 are set.
    usedNumbers.set(0);
    int number = 0;
    for (int n = 0; n < int(usedNumbers.size()); ++n) {
        if (!usedNumbers.test(n)) {
            number = n;
            break;
        }
    }
    layerTabs->setIndex(number);
    usedNumbers.set(number);

    // A view does not own its scene, so the window is the parent; deleting the view alone leaves
    // the scene alive.
    auto *scene = new QGraphicsScene(this);
    QGraphicsView *view = createLayerView(scene, true);
    buildColorTip(view);
    layerTabs->addTab(view, QStringLiteral("OSD") + QString::number(number));
    layerTabs->setCurrentIndex(layerTabs->count() - 1);
}

QGraphicsView *LayerDesk::currentView() const
{
    // Null when the strip has no current page or the page is not a graphics view, so callers must
    // check.
    return qobject_cast<QGraphicsView *>(layerTabs->currentWidget());
}

QList<QGraphicsItem *> LayerDesk::currentItems() const
{
    QGraphicsView *view = currentView();
    if (!view || !view->scene())
        return {};
    // Holds every item of the scene, child items included, topmost first; layerItems() picks out
    // the layers.
    return view->scene()->items();
}

QList<OSDItem *> LayerDesk::layerItems(const QGraphicsView *view)
{
    QList<OSDItem *> items;
    if (!view || !view->scene())
        return items;
    // The cast is dynamic_cast because QGraphicsItem is not a QObject, which rules out
    // qobject_cast. Other items are skipped, and the layers keep the scene's order, topmost first.
    for (QGraphicsItem *item : view->scene()->items()) {
        if (auto *layer = dynamic_cast<OSDItem *>(item))
            items.append(layer);
    }
    return items;
}
