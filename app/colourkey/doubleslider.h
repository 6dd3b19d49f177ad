#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

class QKeyEvent;
class QFocusEvent;
class QMouseEvent;
class QPaintEvent;

// A horizontal slider with two handles selecting the interval [minValue, maxValue]
// inside [minimum, maximum]. It draws itself and reports every change of either end.
//
// The keyboard follows the focus: Tab reaches the lower and then the upper handle (Shift+Tab
// back), a focus frame shows which one the arrow keys move, wherever the pointer is. A press
// on the groove moves the nearer handle there; two handles on one value are pulled apart in
// the direction of the drag.
class DoubleSlider : public QWidget {
    Q_OBJECT

public:
    DoubleSlider(QWidget *parent, const QColor &color);

    int minValue() const { return m_minValue; }
    int maxValue() const { return m_maxValue; }

    // The signalling and the silent setters, each followed by a repaint.
    void setMinValueAndUpdate(int val);
    void setMaxValueAndUpdate(int val);
    void setMinValueNosignalAndUpdate(int val);
    void setMaxValueNosignalAndUpdate(int val);

signals:
    void minValueChanged(int);
    void maxValueChanged(int);
    void signal_valueChanged(int min, int max);

public slots:
    void setLabel(QString label);
    void setMaxValue(int val);
    void setMinValue(int val);
    void setMaxValueNosignal(int val);
    void setMinValueNosignal(int val);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Moves the active handle by delta steps, kept inside its allowed interval.
    void stepActiveHandle(int delta);
    // Moves a handle to value, kept inside its allowed interval.
    void moveHandle(int handle, int value);

    int minimum = 0;
    int maximum = 255;
    int singleStep = 1;
    // The interval ends; prefixed because minValue() and maxValue() read them.
    int m_minValue = 0;
    int m_maxValue = 255;
    QRect minHandleRect;
    QRect maxHandleRect;
    int activeHandle = 2;
    QString label;
    QColor sliderColor;
    // Both handles were pressed on one value: the drag's direction picks the one it moves.
    bool splitting = false;
    int splitValue = 0;
};
