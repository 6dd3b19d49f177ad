#pragma once

#include "colourkey/keysettings.h"
#include "undo/layerlook.h"
#include "undo/layerstate.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class HistoryWindow;
class LayerCommand;
class LayerHost;
#include "canvas/osditem.h"
class QAction;
class QMenu;
class QUndoStack;
class QWidget;

// The window's undo history: a QUndoStack of layer steps, kept within HistoryLimits (the
// oldest steps dropped first), the undo and redo keys, and what the steps in place need to
// know: which slider gesture a range change belongs to, and which layer looks the window's
// own keying made (those are rebuilt on restore instead of kept).
class UndoHistory : public QObject {
    Q_OBJECT

public:
    explicit UndoHistory(LayerHost *host);
    ~UndoHistory() override;

    LayerHost *host() const { return m_host; }
    QUndoStack *stack() const { return m_stack; }

    // Pushes a step (its redo runs unless it was made already), then drops the oldest steps
    // beyond the limits.
    void push(LayerCommand *command);
    // Forgets every step (an import); the composition counts as unchanged.
    void clear();
    // Pixel bytes that only the history keeps alive.
    qint64 heldImageBytes() const;

    // The undo and redo keys of the window, for the window and every widget in it, and the
    // key of the history list (Ctrl+H), which opens in a window of its own beside it.
    void installShortcuts(QWidget *window);
    // The entries that a layer's context menu shows after its own: "撤销 …" and "重做 …"
    // with the name of the step they undo or redo (disabled when there is none), and the
    // history list with its key.
    QAction *undoEntry() const { return m_undoEntry; }
    QAction *redoEntry() const { return m_redoEntry; }
    QAction *historyEntry() const { return m_historyEntry; }
    // The history list's window once opened, or null.
    HistoryWindow *historyWindow() const;
    // Range changes of this slider between a press (or the first arrow key) and the next
    // are one gesture; channel 0 red, 1 green, 2 blue.
    void watchSlider(QWidget *slider, int channel);
    int gesture() const { return m_gesture; }
    void newGesture();

    // Changes in place (see LayerChange). True when a change may be recorded now: none
    // is open already and no undo or redo is running.
    bool openChange();
    void closeChange();
    // keyedLooks: a look that the window's keying made may be kept as its keying (for the
    // steps of the colour key, which leave the rest of the layer as it is).
    LayerState captureState(QWidget *page, OSDItem *item, bool keyedLooks) const;
    // The item's images were just made by the window's keying with panel (keyed), or are
    // its unkeyed image after a key reset (!keyed).
    void noteKeyedLook(const OSDItem *item, const KeySettings &panel, bool keyed);
    // The item is about to change without a slot having seen it yet (crop, crop switch).
    void noteAboutToChange(OSDItem *item);
    bool takePendingLook(const OSDItem *item, LayerLook *look);

public slots:
    void undo();
    void redo();
    // Undoes or redoes the steps up to the stack index (0: before every step), as the
    // undo and redo keys do one by one.
    void goTo(int index);
    // Adds the history's entries at the end of a layer's context menu.
    void addMenuEntries(QMenu *menu);
    void showHistoryWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct KeyedLook {
        QPointer<OSDItem> item;
        // The item's loaded, current and cut images as the keying left them.
        qint64 loadedKey = 0;
        qint64 currentKey = 0;
        qint64 cutKey = 0;
        KeySettings panel;
        bool keyed = true;
    };

    LayerCommand *commandAt(int index) const;
    void nameEntries();
    void dropOldestBeyondBudget();
    // Drops the oldest count steps: the rest are moved into a cleared stack.
    void dropOldest(int count);

    LayerHost *m_host;
    QUndoStack *m_stack;
    QAction *m_undoEntry;
    QAction *m_redoEntry;
    QAction *m_historyEntry;
    QPointer<QWidget> m_window;
    QPointer<HistoryWindow> m_historyWindow;
    int m_gesture = 0;
    int keyRunChannel = -1;
    QHash<const QObject *, int> sliderChannels;
    QHash<const OSDItem *, KeyedLook> keyedLooks;
    QPointer<OSDItem> pendingItem;
    LayerLook pendingLook;
    bool changeOpen = false;
    bool applying = false;
};
