#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTextStream>

// Shows how a device sequence goes. On a terminal: one bar line, redrawn in place, with
// the percentage, the bytes done and due, the rate and the step's name, and step lines
// printed above it. Elsewhere: the step lines alone.
class ProgressDisplay {
public:
    ProgressDisplay(QTextStream &out, bool terminal);

    // Whether standard output is a terminal.
    static bool standardOutputIsTerminal();

    bool isTerminal() const { return m_terminal; }
    // Prints a step line (above the bar, on a terminal).
    void line(const QString &text);
    // Starts the rate clock of a new sequence.
    void start();
    // Redraws the bar; does nothing without a terminal.
    void update(qint64 done, qint64 total, const QString &step);
    // Removes the bar.
    void finish();

private:
    QString barText() const;
    void draw();
    void clear();

    QTextStream &m_out;
    bool m_terminal;
    bool m_shown = false;
    QElapsedTimer m_clock;
    qint64 m_lastDraw = -1;
    qint64 m_done = 0;
    qint64 m_total = 0;
    QString m_step;
};
