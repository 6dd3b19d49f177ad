#pragma once

#include <QByteArray>
#include <QString>

// Text from outside (a section's type and version come from the device) as it may reach a
// terminal: control characters would move the cursor, clear the screen, ring the bell or,
// with a carriage return, print "ok" over "DAMAGED". They are shown escaped instead: C0
// controls, DEL and C1 controls as \xHH (\n, \r, \t and the like by their letters), and the
// controls of the writing direction as \uHHHH.
class ControlText {
public:
    // `text` with every such character escaped, newlines included: one line stays one line.
    static QString escaped(const QString &text);
    // JSON text with DEL, C1 and direction controls inside its strings written as \uHHHH
    // escapes, so that it parses to the same values (the writer escapes the C0 ones).
    static QByteArray escapedJson(const QByteArray &json);

private:
    static bool isControl(QChar c);
};
