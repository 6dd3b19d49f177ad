/*
 * Draws a progress bar on one terminal line, going back with a carriage return and erasing with an
 * escape sequence. update() stores the figures and redraws at a limited pace, line() lifts the bar
 * to print text and puts it back from the stored figures, and finish() erases it. m_shown records
 * whether a bar is on the line, which decides whether clear() has anything to erase.
 */
#include "progressdisplay.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

constexpr int barWidth = 24;
constexpr int defaultColumns = 80;
// Redraws closer together than this are skipped, except the last one.
constexpr qint64 redrawMilliseconds = 50;

QString mebibytes(qint64 bytes)
{
    return QStringLiteral("%1 MiB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

// Falls back to 80 columns when the size cannot be asked for or is 20 columns or fewer.
int terminalColumns()
{
#ifndef Q_OS_WIN
    winsize size {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 20)
        return size.ws_col;
#endif
    return defaultColumns;
}

} // namespace

ProgressDisplay::ProgressDisplay(QTextStream &out, bool terminal)
    : m_out(out)
    , m_terminal(terminal)
{
}

bool ProgressDisplay::standardOutputIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stdout)) != 0;
#else
    return isatty(STDOUT_FILENO) != 0;
#endif
}

void ProgressDisplay::line(const QString &text)
{
    clear();
    m_out << text << '\n';
    if (m_shown)
        draw();
    m_out.flush();
}

void ProgressDisplay::start()
{
    m_clock.start();
    // -1 marks that nothing was drawn yet, so the first update is not held back by the redraw
    // interval.
    m_lastDraw = -1;
    m_done = 0;
    m_total = 0;
}

void ProgressDisplay::update(qint64 done, qint64 total, const QString &step)
{
    if (!m_terminal)
        return;
    // The clock stays valid after finish(), so a later sequence needs its own start(); otherwise
    // its rate would be averaged over the earlier one too.
    if (!m_clock.isValid())
        start();
    m_done = done;
    // Keeps the fraction at 1 or below: 120 done of 100 counts as 120 of 120. A larger fraction
    // would make the count of '-' in the bar negative.
    m_total = qMax(total, done);
    m_step = step;
    const qint64 now = m_clock.elapsed();
    if (m_lastDraw >= 0 && now - m_lastDraw < redrawMilliseconds && done < m_total)
        return;
    m_lastDraw = now;
    m_shown = true;
    m_out << '\r';
    draw();
    m_out.flush();
}

void ProgressDisplay::finish()
{
    clear();
    // Reset only after clear(), which erases nothing once this is false.
    m_shown = false;
    m_out.flush();
}

QString ProgressDisplay::barText() const
{
    const double fraction = m_total > 0 ? double(m_done) / double(m_total) : 0.0;
    const int filled = int(fraction * barWidth);
    const double seconds = m_clock.isValid() ? m_clock.elapsed() / 1000.0 : 0.0;
    const QString rate = seconds > 0
        ? mebibytes(qint64(double(m_done) / seconds)) + QStringLiteral("/s")
        : QStringLiteral("-");
    QString text
        = QStringLiteral("[%1%2] %3%  %4 / %5  %6  %7")
              .arg(QString(filled, QLatin1Char('#')), QString(barWidth - filled, QLatin1Char('-')))
              .arg(int(fraction * 100), 3)
              .arg(mebibytes(m_done), mebibytes(m_total), rate, m_step);
    // One column stays free so that the line does not wrap; after a wrap, the carriage return
    // would reach only the last row.
    return text.left(terminalColumns() - 1);
}

void ProgressDisplay::draw()
{
    if (!m_terminal)
        return;
    // Clears to the end of the line, so that a shorter text leaves nothing behind.
    m_out << barText() << "\x1b[K";
}

void ProgressDisplay::clear()
{
    if (m_terminal && m_shown)
        m_out << "\r\x1b[K";
}
