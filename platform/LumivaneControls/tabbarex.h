#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QTabBar>

class QAbstractButton;

// The tab bar of TableWidgetEx. Its close buttons are its own children placed at the right
// end of their tabs after each layout, not QTabBar tab buttons: a tab button makes QTabBar
// lay out every tab that has one whenever a tab is added, so N tabs cost quadratic time.
// The sizes of tabs that look alike (same text and state) are remembered until the style or
// the font changes, so a layout costs little per tab. The mouse wheel scrolls the tabs, one
// per notch, as the scroll arrows do, and leaves the current tab as it is.
class TabBarEx : public QTabBar {
    Q_OBJECT

public:
    // Every tab keeps room at its right end for a close button closeButtonWidth wide.
    TabBarEx(int closeButtonWidth, QWidget *parent);

    // The close button of the tab at index, or null.
    QAbstractButton *closeButton(int index) const;
    // Gives the tab at index its close button, which becomes a child of the bar.
    void setCloseButton(int index, QAbstractButton *button);

    // TableWidgetEx's tab batch, kept here so that TableWidgetEx keeps the layout of its
    // first release: how deep the batch calls nest, and whether the batch hid the bar.
    struct Batch {
        int depth = 0;
        bool hidBar = false;
    };
    Batch &batch() { return m_batch; }

    // Scrolls the strip by steps tabs (negative: towards the first), as that many clicks on
    // the scroll arrows do; nothing happens while every tab fits.
    void scrollTabs(int steps);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
    void tabLayoutChange() override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCloseButtons();
    void followCurrentTab();
    void clearSizeHints();

    int m_closeButtonWidth;
    QList<QPointer<QAbstractButton>> m_closeButtons;
    // By tab text: [0] for tabs that are not current, [1] for the current one.
    mutable QHash<QString, QSize> m_sizeHints[2];
    Batch m_batch;
    // Wheel turns smaller than a notch (fine-grained wheels, touch pads), added up.
    int m_wheelRest = 0;
};
