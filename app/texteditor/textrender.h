#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

class QFont;
class QFontMetrics;

// Rendering of a text layer into an image of exactly two colours: the text colour and
// its inverse as background. Plain computations, independent of the editor window.
namespace TextRender {

struct LineLayout {
    QString text; // the text with a break inserted wherever a line had to be broken
    int width = 0; // the widest line's advance, or maxWidth when any line was broken
    int lineCount = 0; // lines after breaking
};

struct Result {
    QImage image; // Format_RGB32; null when the text has no width (line breaks only)
    QString text; // the text as drawn, with the inserted breaks
};

// Splits text at every "\n" (empty lines kept) and breaks each line wider than maxWidth
// into pieces at the Unicode line break opportunities: Latin words wrap at spaces (the
// space at a break is dropped), CJK text between characters; a word wider than maxWidth
// breaks before the character that would make its piece wider, keeping at least one
// character. Characters are never split (surrogate pairs, combining marks).
LineLayout breakLines(const QString &text, const QFontMetrics &metrics, int maxWidth);

// (height + leading) x lineCount, at most maxHeight.
int imageHeight(const QFontMetrics &metrics, int lineCount, int maxHeight);

// (255 - red, 255 - green, 255 - blue), opaque.
QColor inverseColour(const QColor &colour);

// A copy of painted in which every pixel equal to background becomes background and
// every other pixel the opaque text colour; anti-aliased edges thereby disappear.
QImage twoColourImage(const QImage &painted, QRgb background, const QColor &text);

// The drawing flags of a line alignment: none (top left) for left, else centre or right.
Qt::Alignment horizontalFlags(Qt::Alignment alignment);

// Lays out text within maxSize, paints its lines aligned left, centred or right in colour
// over the inverse colour and reduces the result to those two colours.
Result renderTextImage(const QString &text, const QFont &font, const QColor &colour,
                       const QSize &maxSize, Qt::Alignment alignment = Qt::AlignLeft);

} // namespace TextRender
