#include "jsonkeyscan.h"

#include <QSet>
#include <QString>

#include <vector>

namespace {

// One open object or array; an object remembers its keys and whether a key comes next.
struct Level {
    bool object = false;
    bool keyNext = false;
    QSet<QString> keys;
};

// The string starting at the quote at text[i], its escapes resolved; i ends after it.
// False when the text ends inside the string.
bool readString(const QByteArray &text, int &i, QString *value)
{
    QString decoded;
    QByteArray plain; // bytes since the last escape, decoded as UTF-8 together
    const auto flush = [&]() {
        decoded += QString::fromUtf8(plain);
        plain.clear();
    };
    for (++i; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '"') {
            ++i;
            flush();
            *value = decoded;
            return true;
        }
        if (c != '\\') {
            plain.append(c);
            continue;
        }
        if (++i >= text.size())
            return false;
        flush();
        const char e = text.at(i);
        switch (e) {
        case 'b':
            decoded += QLatin1Char('\b');
            break;
        case 'f':
            decoded += QLatin1Char('\f');
            break;
        case 'n':
            decoded += QLatin1Char('\n');
            break;
        case 'r':
            decoded += QLatin1Char('\r');
            break;
        case 't':
            decoded += QLatin1Char('\t');
            break;
        case 'u': {
            if (i + 4 >= text.size())
                return false;
            bool ok = false;
            const ushort unit = text.mid(i + 1, 4).toUShort(&ok, 16);
            // UTF-16 units, so that "\u0061" equals "a" and pairs make one character.
            decoded += ok ? QString(QChar(unit)) : QString::fromLatin1(text.mid(i - 1, 6));
            i += 4;
            break;
        }
        default:
            decoded += QLatin1Char(e);
            break;
        }
    }
    return false;
}

} // namespace

bool JsonKeyScan::hasRepeatedKey(const QByteArray &text)
{
    std::vector<Level> levels;
    int i = 0;
    while (i < text.size()) {
        const char c = text.at(i);
        if (c == '"') {
            QString value;
            if (!readString(text, i, &value))
                return false;
            if (!levels.empty() && levels.back().object && levels.back().keyNext) {
                Level &level = levels.back();
                if (level.keys.contains(value))
                    return true;
                level.keys.insert(value);
                level.keyNext = false;
            }
            continue;
        }
        switch (c) {
        case '{':
            levels.push_back(Level { true, true, {} });
            break;
        case '[':
            levels.push_back(Level {});
            break;
        case '}':
        case ']':
            if (!levels.empty())
                levels.pop_back();
            break;
        case ',':
            if (!levels.empty() && levels.back().object)
                levels.back().keyNext = true;
            break;
        default:
            break;
        }
        ++i;
    }
    return false;
}
