/*
 * Runs the undo stack of the window and keeps it within a step limit and two byte budgets. A new
 * step goes through push(), which then drops the oldest steps that no longer fit. Undo, redo and
 * jumps set a shared flag while they run, so the changes they cause are not recorded as new steps.
 * A gesture number, advanced by slider input and by each undo, redo or jump, tells which changes
 * belong together. Layer states are captured here too, in a short form when the item's images are
 * still those noted after keying.
 */
#include "undo/undohistory.h"

#include "canvas/osditem.h"
#include "undo/historylimits.h"
#include "undo/historywindow.h"
#include "undo/imageledger.h"
#include "undo/layercommand.h"
#include "undo/layerhost.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QUndoStack>
#include <QWidget>

namespace {

// Keyed looks of items that are gone are forgotten once this many are noted.
const int kKeyedLookPrune = 64;

bool isArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

UndoHistory::UndoHistory(LayerHost *host)
    : m_host(host)
    , m_stack(new QUndoStack(this))
    , m_undoEntry(new QAction(this))
    , m_redoEntry(new QAction(this))
    , m_historyEntry(new QAction(tr("历史记录…"), this))
{
    // Set while the stack is still empty, because QUndoStack ignores a new limit once it holds
    // commands.
    m_stack->setUndoLimit(HistoryLimits::stepLimit);
    m_undoEntry->setObjectName(QStringLiteral("undoEntry"));
    m_redoEntry->setObjectName(QStringLiteral("redoEntry"));
    m_historyEntry->setObjectName(QStringLiteral("historyEntry"));
    m_historyEntry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    m_historyEntry->setShortcutContext(Qt::WindowShortcut);
    connect(m_undoEntry, SIGNAL(triggered()), this, SLOT(undo()));
    connect(m_redoEntry, SIGNAL(triggered()), this, SLOT(redo()));
    connect(m_historyEntry, SIGNAL(triggered()), this, SLOT(showHistoryWindow()));
    connect(m_stack, &QUndoStack::indexChanged, this, &UndoHistory::nameEntries);
    connect(m_stack, &QUndoStack::undoTextChanged, this, &UndoHistory::nameEntries);
    connect(m_stack, &QUndoStack::redoTextChanged, this, &UndoHistory::nameEntries);
    nameEntries();
}

// The host must outlive this object, since steps hand their pages to it when they are destroyed.
UndoHistory::~UndoHistory()
{
    // The list goes first: it shows the stack.
    delete m_historyWindow.data();
    // The steps free what they hold while the window still stands.
    m_stack->clear();
}

void UndoHistory::nameEntries()
{
    m_undoEntry->setEnabled(m_stack->canUndo());
    m_undoEntry->setText(m_stack->canUndo() ? tr("撤销 %1").arg(m_stack->undoText()) : tr("撤销"));
    m_redoEntry->setEnabled(m_stack->canRedo());
    m_redoEntry->setText(m_stack->canRedo() ? tr("重做 %1").arg(m_stack->redoText()) : tr("重做"));
}

void UndoHistory::addMenuEntries(QMenu *menu)
{
    menu->addSeparator();
    menu->addAction(m_undoEntry);
    menu->addAction(m_redoEntry);
    menu->addAction(m_historyEntry);
}

HistoryWindow *UndoHistory::historyWindow() const
{
    return m_historyWindow.data();
}

void UndoHistory::showHistoryWindow()
{
    if (!m_historyWindow)
        m_historyWindow = new HistoryWindow(this, m_window.data());
    m_historyWindow->show();
    m_historyWindow->raise();
    m_historyWindow->activateWindow();
}

void UndoHistory::goTo(int index)
{
    // The index counts applied steps, so with three steps 0 to 3 are valid and 4 is refused.
    if (index < 0 || index > m_stack->count() || index == m_stack->index())
        return;
    newGesture();
    // While this is set, push() discards commands, openChange() refuses and noteAboutToChange()
    // does nothing.
    applying = true;
    m_stack->setIndex(index);
    applying = false;
    m_host->refreshLayerFields();
}

LayerCommand *UndoHistory::commandAt(int index) const
{
    // Every step on the stack is a LayerCommand pushed through push().
    return static_cast<LayerCommand *>(const_cast<QUndoCommand *>(m_stack->command(index)));
}

// Takes ownership of the command. It may be deleted before this returns, here or by the stack
// after a merge, so the caller must not use it afterwards.
void UndoHistory::push(LayerCommand *command)
{
    if (applying) {
        delete command;
        return;
    }
    m_stack->push(command);
    dropOldestBeyondBudget();
}

void UndoHistory::clear()
{
    m_stack->clear();
    keyedLooks.clear();
    pendingItem = nullptr;
    pendingLook = LayerLook();
    newGesture();
}

qint64 UndoHistory::heldImageBytes() const
{
    // The live images are gathered first and given to the second ledger, so buffers the host still
    // uses are not charged to the history.
    ImageLedger live;
    m_host->addLiveImages(live);
    ImageLedger held(&live);
    for (int i = 0; i < m_stack->count(); ++i)
        commandAt(i)->addHeldImages(held);
    return held.total();
}

void UndoHistory::dropOldestBeyondBudget()
{
    const int count = m_stack->count();
    // Dropping rebuilds the stack with all kept steps applied, so it must not start while some are
    // undone.
    if (count <= 1 || m_stack->index() != count)
        return;
    ImageLedger live;
    m_host->addLiveImages(live);
    ImageLedger held(&live);
    // The newest steps are kept as long as together they fit; the newest always stays.
    for (int i = count - 1; i >= 0; --i) {
        commandAt(i)->addHeldImages(held);
        const bool beyond = held.total() > HistoryLimits::imageByteBudget
            || held.unpackedTotal() > HistoryLimits::unpackedByteBudget;
        // With five steps, if 4, 3 and 2 fit but adding 1 goes over, steps 0 and 1 are dropped.
        if (beyond && i < count - 1) {
            dropOldest(i + 1);
            return;
        }
    }
}

void UndoHistory::dropOldest(int dropped)
{
    const int count = m_stack->count();
    const int clean = m_stack->cleanIndex();
    QList<LayerCommand *> kept;
    // QUndoStack cannot remove commands at its bottom, so the kept ones are moved to new objects
    // before clear() deletes the old ones.
    for (int i = dropped; i < count; ++i)
        kept << commandAt(i)->relocated();
    // The dropped steps free what they hold; the relocated originals hold nothing now.
    m_stack->clear();
    for (int i = 0; i < kept.size(); ++i) {
        // push() tries to merge a command into the one below it, which could join steps that stood
        // apart. The block is lifted only after the last push, so a later change can still merge
        // into the top step.
        kept.at(i)->setMergeBlocked(true);
        m_stack->push(kept.at(i));
        // With the clean index at 5 and two steps dropped, the state is clean again after the
        // third push. If the index equals the dropped count nothing is needed, as a cleared stack
        // is clean at 0.
        if (clean - dropped == i + 1)
            m_stack->setClean();
    }
    // A clean state among the dropped steps (or one lost before) cannot be reached again.
    if (clean < dropped)
        m_stack->resetClean();
    for (LayerCommand *command : kept)
        command->setMergeBlocked(false);
}

void UndoHistory::undo()
{
    if (!m_stack->canUndo())
        return;
    // A move made after the undo gets another gesture number, so it cannot merge into the step now
    // on top.
    newGesture();
    applying = true;
    m_stack->undo();
    applying = false;
    m_host->refreshLayerFields();
}

void UndoHistory::redo()
{
    if (!m_stack->canRedo())
        return;
    newGesture();
    applying = true;
    m_stack->redo();
    applying = false;
    m_host->refreshLayerFields();
}

void UndoHistory::installShortcuts(QWidget *window)
{
    m_window = window;
    window->addAction(m_historyEntry);

    // Unlike the menu entry, this action is not disabled when the stack runs out; undo() checks
    // that itself.
    auto *undoAction = new QAction(window);
    undoAction->setShortcuts(QKeySequence::Undo);
    undoAction->setShortcutContext(Qt::WindowShortcut);
    connect(undoAction, SIGNAL(triggered()), this, SLOT(undo()));
    window->addAction(undoAction);

    // The platform's redo keys, with Ctrl+Y and Ctrl+Shift+Z on every platform.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &key :
         { QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) }) {
        if (!redoKeys.contains(key))
            redoKeys << key;
    }
    auto *redoAction = new QAction(window);
    redoAction->setShortcuts(redoKeys);
    redoAction->setShortcutContext(Qt::WindowShortcut);
    connect(redoAction, SIGNAL(triggered()), this, SLOT(redo()));
    window->addAction(redoAction);
}

void UndoHistory::watchSlider(QWidget *slider, int channel)
{
    sliderChannels.insert(slider, channel);
    slider->installEventFilter(this);
}

void UndoHistory::newGesture()
{
    ++m_gesture;
    keyRunChannel = -1;
}

bool UndoHistory::eventFilter(QObject *watched, QEvent *event)
{
    const auto channel = sliderChannels.constFind(watched);
    if (channel != sliderChannels.constEnd()) {
        if (event->type() == QEvent::MouseButtonPress) {
            newGesture();
        } else if (event->type() == QEvent::KeyPress
                   && isArrowKey(static_cast<QKeyEvent *>(event)->key())
                   && keyRunChannel != channel.value()) {
            newGesture();
            // Set after newGesture(), which resets it to -1. Two arrow keys on channel 0 thus
            // share a gesture, and one on channel 1 then starts another.
            keyRunChannel = channel.value();
        }
    }
    return QObject::eventFilter(watched, event);
}

bool UndoHistory::openChange()
{
    // There is one flag and no count, so a nested change is refused. Only a caller that got true
    // should call closeChange().
    if (changeOpen || applying)
        return false;
    changeOpen = true;
    return true;
}

void UndoHistory::closeChange()
{
    changeOpen = false;
}

LayerState UndoHistory::captureState(QWidget *page, OSDItem *item, bool describeKeyed) const
{
    LayerState state;
    state.panel = m_host->keyPanel();
    const int tab = m_host->indexOfPage(page);
    const QMap<int, QImage> &table = m_host->unkeyedImageTable();
    // value() returns a null image for a missing key, so presence is recorded separately.
    state.hasUnkeyed = table.contains(tab);
    state.unkeyed = table.value(tab);
    if (!item)
        return state;
    const auto keyed = keyedLooks.constFind(item);
    // The short form is used only if all three cache keys still match; any replaced image leads to
    // a whole look. The QPointer check rules out a new item allocated at a deleted item's address.
    if (describeKeyed && state.hasUnkeyed && keyed != keyedLooks.constEnd() && keyed->item == item
        && keyed->loadedKey == item->loadedImage().cacheKey()
        && keyed->currentKey == item->currentImage().cacheKey()
        && keyed->cutKey == item->cutImage().cacheKey()) {
        state.lookKind = keyed->keyed ? LayerState::Look::Keyed : LayerState::Look::Unkeyed;
        state.keyedWith = keyed->panel;
    } else {
        state.lookKind = LayerState::Look::Whole;
        state.look = LayerLook::of(item);
    }
    return state;
}

void UndoHistory::noteKeyedLook(const OSDItem *item, const KeySettings &panel, bool keyed)
{
    // Only entries whose item is gone are erased, so the table can grow past the threshold while
    // the items live.
    if (keyedLooks.size() >= kKeyedLookPrune) {
        for (auto it = keyedLooks.begin(); it != keyedLooks.end();)
            it = it->item ? std::next(it) : keyedLooks.erase(it);
    }
    KeyedLook look;
    look.item = const_cast<OSDItem *>(item);
    look.loadedKey = item->loadedImage().cacheKey();
    look.currentKey = item->currentImage().cacheKey();
    look.cutKey = item->cutImage().cacheKey();
    look.panel = panel;
    look.keyed = keyed;
    keyedLooks.insert(item, look);
}

void UndoHistory::noteAboutToChange(OSDItem *item)
{
    if (applying)
        return;
    pendingItem = item;
    pendingLook = LayerLook::of(item);
}

bool UndoHistory::takePendingLook(const OSDItem *item, LayerLook *look)
{
    // A null item must not match, since pendingItem is null when nothing is pending.
    const bool found = item && pendingItem == item;
    if (found)
        *look = pendingLook;
    // Cleared even on a mismatch, so an old look cannot be attached to a later change.
    pendingItem = nullptr;
    pendingLook = LayerLook();
    return found;
}
