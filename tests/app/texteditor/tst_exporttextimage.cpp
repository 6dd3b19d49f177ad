/*
 * Drives the text export window through its own widgets and checks what its export signal
 * delivers: an image, a colour, a font and a text. Before each test a new window is built on a
 * configuration in a temporary directory and connected to a SendReceiver, which stores the last
 * delivery and counts them. A test then types or chooses something, calls send() and compares the
 * stored values with ones computed from font metrics, from fixed colours or by TextRender. Results
 * can be read right after send() because signal and slot run in one thread, so the slot has
 * finished by then.
 */
#include "resources/resources.h"
#include "texteditor/config.h"
#include "texteditor/exporttextimage.h"
#include "texteditor/textrender.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include "modaldriver.h"

#include <memory>

// Keeps a copy of every send; the image pointer is valid only during the emission.
class SendReceiver : public QObject {
    Q_OBJECT

public:
    // Emissions so far. Tests compare it with an exact number, so a missing send and a doubled one
    // both fail.
    int count = 0;
    // Tells a null pointer from a pointer to a null image, since both leave the stored image null.
    bool imagePointerNull = false;
    QImage image;
    QColor color;
    QFont font;
    QString text;

public slots:
    // The parameter types must stay as written in the SLOT() strings of the connect calls, which
    // Qt matches as text at run time.
    void take(QImage *img, QColor c, QFont f, QString t)
    {
        ++count;
        imagePointerNull = img == nullptr;
        image = img ? img->copy() : QImage();
        color = c;
        font = f;
        text = t;
    }
};

namespace {

// Counts the pixels of each of two colours; false when any other colour occurs.
bool onlyTwoColours(const QImage &image, QRgb first, QRgb second, int *firstCount = nullptr,
                    int *secondCount = nullptr)
{
    // The counts reach the caller only after the whole image has passed; on a false return the
    // caller's variables keep their old values. An image without pixels returns true with both
    // counts 0.
    int a = 0;
    int b = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Reading a scan line as QRgb needs an image with 32 bits per pixel.
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is forced to opaque on both sides of the comparison, so only red, green and
            // blue decide: 0x00020202 and 0xff020202 count as the same colour.
            const QRgb value = line[x] | 0xff000000u;
            if (value == (first | 0xff000000u))
                ++a;
            else if (value == (second | 0xff000000u))
                ++b;
            else
                return false;
        }
    }
    if (firstCount)
        *firstCount = a;
    if (secondCount)
        *secondCount = b;
    return true;
}

// Walks the blocks and, within each, its runs of equally formatted text. An empty block has no
// fragment, so an empty document gives an empty list; callers check for that first, as their loops
// would otherwise pass without comparing anything.
QList<QTextCharFormat> fragmentFormats(const QTextDocument *document)
{
    QList<QTextCharFormat> formats;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            formats << it.fragment().charFormat();
    }
    return formats;
}

// Height that one rendered line takes, leading included. Expected image heights are multiples of
// it, such as twice this value for "ab\ncd".
int lineHeight(const QFont &font)
{
    const QFontMetrics metrics(font);
    return metrics.height() + metrics.leading();
}

// Chooses an entry of a list as the user does, which emits activated.
void activate(QComboBox *combo, int index)
{
    // Setting the index from code does not emit activated, which Qt keeps for user actions, so the
    // signal is invoked by name below, once with the index and once with the entry's text. A slot
    // connected to either form runs.
    combo->setCurrentIndex(index);
    QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, index));
    QMetaObject::invokeMethod(combo, "activated", Q_ARG(QString, combo->itemText(index)));
}

} // namespace

// Qt Test runs each private slot as a test, except the special names initTestCase, init and
// cleanup and those ending in _data, which fill the table for the test of the same name. init()
// and cleanup() surround every row of a table, so rows share no window. The helpers sit under
// plain private so that they are not run as tests.
class TestExportTextImage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultsSendSize24InTwoColours();
    void redTextOnCyan();
    void longLineIsBroken();
    void moreLinesThanFitAreCut();
    void spacesOnly();
    void glyphOverTopLeftCorner();
    void lineBreaksOnlySendEmptyImage();
    void emptyTextShowsNotice();
    void typedSize_data();
    void typedSize();
    void formatsKeptAfterClearing();
    void loadTextSource();
    void textAreaShowsRendering_data();
    void textAreaShowsRendering();
    void alignmentButtons_data();
    void alignmentButtons();
    void closeEmitsAndHides();
    void escCancels_data();
    void escCancels();
    void iconsPresent();

private:
    // Triggers the action directly, without a tool bar button. The slots run before trigger()
    // returns, and so does any message box they open.
    void send() { window->findChild<QAction *>("actionExport")->trigger(); }
    // Searches by type alone, so it relies on the window having one QPlainTextEdit. It looks the
    // widget up anew at each call and therefore stays right after a test replaces the window.
    QPlainTextEdit *editor() const { return window->findChild<QPlainTextEdit *>(); }
    QComboBox *list(const char *name) const { return window->findChild<QComboBox *>(name); }
    // Uses the position in QColor::colorNames() as the list index, so the entries of comboColor
    // must keep the order of that list. An unknown name would give -1, which selects nothing.
    void chooseColour(const QString &name)
    {
        activate(list("comboColor"), QColor::colorNames().indexOf(name));
    }

    // A new directory for each test keeps settings of one test from reaching the next. It must
    // outlive the window's construction, and textAreaShowsRendering() opens a second window on the
    // same path.
    std::unique_ptr<QTemporaryDir> settingsDir;
    std::unique_ptr<ExportTextImage> window;
    // Kept apart from the window, so that its count runs on when a test replaces the window.
    std::unique_ptr<SendReceiver> receiver;
};

// Runs once, ahead of the first init(), so the call below comes before any window is built and
// before iconsPresent() reads its ":/" paths.
void TestExportTextImage::initTestCase()
{
    initLayerdeskResources();
}

void TestExportTextImage::init()
{
    settingsDir = std::make_unique<QTemporaryDir>();
    {
        // The Config is gone once this block ends, while the window lives on. The window must
        // therefore take what it needs during construction and not use the pointer later.
        Config config(settingsDir->path());
        window = std::make_unique<ExportTextImage>(&config, nullptr);
    }
    receiver = std::make_unique<SendReceiver>();
    // A string-based connect reports a wrong signature only through its result. Checking it here
    // makes a mismatch fail at once, and Qt Test then skips the test function.
    QVERIFY(connect(window.get(), SIGNAL(exportTextImage(QImage *, QColor, QFont, QString)),
                    receiver.get(), SLOT(take(QImage *, QColor, QFont, QString))));
    // Default limit for the image. Tests about breaking or cutting set a smaller one, and
    // alignmentButtons() repeats these numbers for its expected image.
    window->setMaxImageSize(QSize(800, 600));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestExportTextImage::cleanup()
{
    // The window goes first, so that its receiver and its settings directory still exist while it
    // is being destroyed.
    window.reset();
    receiver.reset();
    settingsDir.reset();
}

void TestExportTextImage::defaultsSendSize24InTwoColours()
{
    QVERIFY(!window->findChild<QAction *>("actionTextBold")->isChecked());
    QVERIFY(!window->findChild<QAction *>("actionTextItalic")->isChecked());
    QTest::keyClicks(editor(), "Hi");
    send();

    QCOMPARE(receiver->count, 1);
    QVERIFY(!receiver->imagePointerNull);
    QCOMPARE(receiver->text, QStringLiteral("Hi"));
    QCOMPARE(receiver->font.pointSize(), 24);
    QVERIFY(!receiver->font.bold());
    QVERIFY(!receiver->font.italic());
    QCOMPARE(receiver->color, QColor(2, 2, 2));
    QCOMPARE(receiver->image.format(), QImage::Format_RGB32);
    // The image is as wide as the advance of the text and one line high, with no margin on either
    // axis.
    QCOMPARE(receiver->image.width(), QFontMetrics(receiver->font).horizontalAdvance("Hi"));
    QCOMPARE(receiver->image.height(), lineHeight(receiver->font));
    int ink = 0;
    int background = 0;
    // The background is the inverse of the text colour, 255 - 2 = 253 in each channel. One
    // anti-aliased grey pixel would make this false.
    QVERIFY(onlyTwoColours(receiver->image, qRgb(2, 2, 2), qRgb(253, 253, 253), &ink, &background));
    // A plain image of either colour also passes the check above, so both counts must be above
    // zero.
    QVERIFY(ink > 0);
    QVERIFY(background > 0);
}

void TestExportTextImage::redTextOnCyan()
{
    chooseColour("red");
    QTest::keyClicks(editor(), "Red");
    send();

    QCOMPARE(receiver->count, 1);
    QCOMPARE(receiver->color, QColor(255, 0, 0));
    int ink = 0;
    // Inverting red (255, 0, 0) channel by channel gives cyan (0, 255, 255).
    QVERIFY(onlyTwoColours(receiver->image, qRgb(255, 0, 0), qRgb(0, 255, 255), &ink));
    QVERIFY(ink > 0);
}

void TestExportTextImage::longLineIsBroken()
{
    const int maxWidth = 200;
    window->setMaxImageSize(QSize(maxWidth, 2000));
    // Eighty letters without a space, so the breaks have to fall inside the word. The height limit
    // of 2000 is there to leave room for all the pieces.
    const QString typed = QString("abcdefghij").repeated(8);
    QTest::keyClicks(editor(), typed);
    send();

    QCOMPARE(receiver->count, 1);
    // Once a line is broken the image takes the full width limit, even if each piece is a little
    // narrower.
    QCOMPARE(receiver->image.width(), maxWidth);
    // The breaks go into the sent text only; the editor keeps the line as it was typed.
    QCOMPARE(editor()->toPlainText(), typed);
    const QStringList pieces = receiver->text.split('\n');
    QVERIFY(pieces.size() > 1);
    // Joining the pieces without a separator must restore the typed text, so breaking adds line
    // feeds and loses no letter.
    QCOMPARE(pieces.join(QString()), typed);
    const QFontMetrics metrics(receiver->font);
    for (const QString &piece : pieces)
        QVERIFY2(metrics.horizontalAdvance(piece) <= maxWidth, qPrintable(piece));
    QCOMPARE(receiver->image.height(), lineHeight(receiver->font) * pieces.size());
    QVERIFY(onlyTwoColours(receiver->image, qRgb(2, 2, 2), qRgb(253, 253, 253)));
}

void TestExportTextImage::moreLinesThanFitAreCut()
{
    window->setMaxImageSize(QSize(400, 100));
    // Twenty line feeds make 21 lines, the last one empty, hence the 21 in the check below.
    editor()->setPlainText(QString("line\n").repeated(20));
    send();

    QCOMPARE(receiver->count, 1);
    // Guards the test itself: if all the lines fitted into 100 pixels, nothing would be cut and
    // the next comparison would mean nothing.
    QVERIFY(lineHeight(receiver->font) * 21 > 100);
    // The cut is made at the pixel limit and not at the last whole line.
    QCOMPARE(receiver->image.height(), 100);
}

void TestExportTextImage::spacesOnly()
{
    QTest::keyClicks(editor(), "   ");
    send();

    QCOMPARE(receiver->count, 1);
    QCOMPARE(receiver->image.width(), QFontMetrics(receiver->font).horizontalAdvance("   "));
    // Starts at -1 so that the 0 expected below can only come from the count.
    int ink = -1;
    QVERIFY(onlyTwoColours(receiver->image, qRgb(2, 2, 2), qRgb(253, 253, 253), &ink));
    QCOMPARE(ink, 0);
}

// A full block reaches the image's corner; the spaces after it must stay background.
void TestExportTextImage::glyphOverTopLeftCorner()
{
    const QString block = QString::fromUtf8("\xE2\x96\x88");
    // keyClicks() passes characters through Latin-1, which has no full block, so this one is sent
    // as the text of a key event without a known key.
    QTest::sendKeyEvent(QTest::Click, editor(), Qt::Key_unknown, block, Qt::NoModifier);
    QTest::keyClicks(editor(), "  ");
    send();

    QCOMPARE(receiver->count, 1);
    const QImage &image = receiver->image;
    // Starts one column after the block's advance, so that an edge pixel on the boundary is not
    // taken for ink in the spaces.
    const int spacesStart = QFontMetrics(receiver->font).horizontalAdvance(block) + 1;
    QVERIFY(spacesStart < image.width());
    int ink = 0;
    QVERIFY(onlyTwoColours(image, qRgb(2, 2, 2), qRgb(253, 253, 253), &ink));
    QVERIFY(ink > 0);
    // If the background were read from the corner pixel, the block's colour would pass for
    // background and the spaces would come out as ink. Counting the right-hand part alone detects
    // that.
    QVERIFY(onlyTwoColours(image.copy(spacesStart, 0, image.width() - spacesStart, image.height()),
                           qRgb(2, 2, 2), qRgb(253, 253, 253), &ink));
    QCOMPARE(ink, 0);
}

// Two Return keys make three empty lines of zero width. Such a text still counts as non-empty, so
// no notice appears and the signal is emitted, with a valid pointer to a null image.
void TestExportTextImage::lineBreaksOnlySendEmptyImage()
{
    QTest::keyClick(editor(), Qt::Key_Return);
    QTest::keyClick(editor(), Qt::Key_Return);
    send();

    QCOMPARE(receiver->count, 1);
    QVERIFY(!receiver->imagePointerNull);
    QVERIFY(receiver->image.isNull());
    QCOMPARE(receiver->text, QStringLiteral("\n\n"));
}

void TestExportTextImage::emptyTextShowsNotice()
{
    QStringList seen;
    bool clicked = false;
    QTimer poll;
    poll.setInterval(20);
    // send() does not return while the message box is open, so the box has to be answered from a
    // timer that the box's own event loop keeps running. Ticks before the box appears do nothing.
    connect(&poll, &QTimer::timeout, [&]() {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        // Stopped before the click, so that no further tick handles the same box again.
        poll.stop();
        seen << box->windowTitle();
        for (QLabel *label : box->findChildren<QLabel *>())
            seen << label->text();
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
            seen << button->text();
            if (!clicked && button->text() == QStringLiteral("确定")) {
                clicked = true;
                button->click();
            }
        }
        // Without the expected button the box is closed anyway: send() can return and the check of
        // clicked fails, where the test would otherwise hang.
        if (!clicked)
            box->close();
    });
    poll.start();
    send();
    // The handler stops the timer only when it finds a box, so this covers the case that none
    // appeared.
    poll.stop();

    QVERIFY(clicked);
    QVERIFY2(seen.contains(QStringLiteral("输入的信息为空不能发送文本!")),
             qPrintable(seen.join('|')));
    QVERIFY(seen.contains(QStringLiteral("提示")));
    QCOMPARE(receiver->count, 0);
}

// Both rows send size 30. They differ in what the editor shows: Return applies the typed size to
// the text, and without it the text stays at the initial 24.
void TestExportTextImage::typedSize_data()
{
    QTest::addColumn<bool>("pressReturn");
    QTest::addColumn<qreal>("editorSize");

    QTest::newRow("with Return") << true << qreal(30);
    QTest::newRow("without Return") << false << qreal(24);
}

void TestExportTextImage::typedSize()
{
    QFETCH(bool, pressReturn);
    QFETCH(qreal, editorSize);

    QTest::keyClicks(editor(), "Size");
    QComboBox *size = list("comboSize");
    // Selects the old entry first, so that the typed digits replace it; otherwise they would be
    // added to the 24.
    QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(size, "30");
    QCOMPARE(size->currentText(), QStringLiteral("30"));
    if (pressReturn)
        QTest::keyClick(size, Qt::Key_Return);
    send();

    QCOMPARE(receiver->count, 1);
    // Holds for both rows: a send reads the size from the list's field, whether or not Return
    // confirmed it.
    QCOMPARE(receiver->font.pointSize(), 30);
    const QList<QTextCharFormat> formats = fragmentFormats(editor()->document());
    QVERIFY(!formats.isEmpty());
    for (const QTextCharFormat &format : formats)
        QCOMPARE(format.fontPointSize(), editorSize);
}

void TestExportTextImage::formatsKeptAfterClearing()
{
    auto *fonts = window->findChild<QFontComboBox *>("comboFont");
    QVERIFY(fonts->count() > 1);
    // Picks an entry other than the current one, so that choosing it is a real change; this is why
    // the list needs more than one family.
    const int familyIndex = fonts->currentIndex() == 0 ? 1 : 0;
    const QString family = fonts->itemText(familyIndex);
    activate(fonts, familyIndex);
    chooseColour("red");

    QTest::keyClicks(editor(), "abc");
    // Empties the editor by keys, as a user would. With the last character gone no text carries
    // the chosen format any more, yet the letters typed next must have it.
    QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor(), Qt::Key_Delete);
    QCOMPARE(editor()->toPlainText(), QString());
    QTest::keyClicks(editor(), "xyz");

    const QList<QTextCharFormat> formats = fragmentFormats(editor()->document());
    QVERIFY(!formats.isEmpty());
    for (const QTextCharFormat &format : formats) {
        QCOMPARE(format.foreground().color(), QColor(Qt::red));
        QCOMPARE(format.fontFamily(), family);
        // Neither the choice of family nor that of colour may alter the size, which is still the
        // initial 24.
        QCOMPARE(format.fontPointSize(), qreal(24));
    }
    send();
    QCOMPARE(receiver->count, 1);
    QCOMPARE(receiver->color, QColor(255, 0, 0));
    QCOMPARE(receiver->font.family(), family);
}

void TestExportTextImage::loadTextSource()
{
    auto *fonts = window->findChild<QFontComboBox *>("comboFont");
    // Taking the family from the list itself makes sure that the list has an entry for it.
    const QString family = fonts->itemText(fonts->count() - 1);
    // Text already in the editor must be replaced by the loaded text, not joined to it.
    QTest::keyClicks(editor(), "old");
    window->loadTextSource(QColor(0, 0, 255), QFont(family, 36), "ab\ncd");

    QCOMPARE(editor()->toPlainText(), QStringLiteral("ab\ncd"));
    send();
    QCOMPARE(receiver->count, 1);
    QCOMPARE(receiver->color, QColor(0, 0, 255));
    QCOMPARE(receiver->font.pointSize(), 36);
    QCOMPARE(receiver->font.family(), fonts->currentText());
    QCOMPARE(receiver->text, QStringLiteral("ab\ncd"));
    QCOMPARE(receiver->image.height(), 2 * lineHeight(receiver->font));
}

void TestExportTextImage::textAreaShowsRendering_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QString>("colour");

    // An empty colour leaves the list untouched, so this row covers the initial settings.
    QTest::newRow("as opened") << false << false << false << QString();
    QTest::newRow("bold red") << true << false << false << "red";
    QTest::newRow("italic underlined blue") << false << true << true << "blue";
}

// The text area shows the family, size, weight, style and colour that a send renders with;
// a loaded layer fills every one of them, the buttons included.
void TestExportTextImage::textAreaShowsRendering()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(QString, colour);

    auto *fonts = window->findChild<QFontComboBox *>("comboFont");
    QTest::keyClicks(editor(), "Wysiwyg");
    if (bold)
        window->findChild<QAction *>("actionTextBold")->trigger();
    if (italic)
        window->findChild<QAction *>("actionTextItalic")->trigger();
    if (underline)
        window->findChild<QAction *>("actionTextUnderline")->trigger();
    if (!colour.isEmpty())
        chooseColour(colour);
    send();
    QCOMPARE(receiver->count, 1);
    // Copied because the second send overwrites the receiver's fields.
    const QFont sentFont = receiver->font;
    const QColor sentColour = receiver->color;
    const QImage sentImage = receiver->image;
    // Captures by reference, so after the window is replaced it works with the new font list once
    // fonts is assigned again. A failed check returns from the lambda only, but Qt Test still
    // records the failure.
    const auto checkShown = [&]() {
        const QList<QTextCharFormat> formats = fragmentFormats(editor()->document());
        QVERIFY(!formats.isEmpty());
        for (const QTextCharFormat &format : formats) {
            QCOMPARE(format.fontFamily(), fonts->currentText());
            QCOMPARE(format.fontPointSize(), qreal(sentFont.pointSize()));
            QCOMPARE(format.fontWeight(), sentFont.weight());
            QCOMPARE(format.fontItalic(), sentFont.italic());
            QCOMPARE(format.fontUnderline(), sentFont.underline());
            const QColor shown = format.foreground().color();
            // The initial colour (2, 2, 2) may be shown as pure black in the editor; any other
            // colour must match exactly.
            QVERIFY2(shown == sentColour || (sentColour == QColor(2, 2, 2) && shown == Qt::black),
                     qPrintable(shown.name()));
        }
    };
    checkShown();

    // A fresh window loaded with what was sent shows and sends the same.
    {
        Config config(settingsDir->path());
        window = std::make_unique<ExportTextImage>(&config, nullptr);
    }
    // The first connection ended with the old window. The receiver is the same one, so the next
    // send brings its count to 2.
    QVERIFY(connect(window.get(), SIGNAL(exportTextImage(QImage *, QColor, QFont, QString)),
                    receiver.get(), SLOT(take(QImage *, QColor, QFont, QString))));
    window->setMaxImageSize(QSize(800, 600));
    // The earlier pointer died with the old window and has to be renewed before checkShown() runs
    // again.
    fonts = window->findChild<QFontComboBox *>("comboFont");
    window->loadTextSource(sentColour, sentFont, QStringLiteral("Wysiwyg"));
    QCOMPARE(window->findChild<QAction *>("actionTextBold")->isChecked(), bold);
    QCOMPARE(window->findChild<QAction *>("actionTextItalic")->isChecked(), italic);
    QCOMPARE(window->findChild<QAction *>("actionTextUnderline")->isChecked(), underline);
    checkShown();
    send();
    QCOMPARE(receiver->count, 2);
    QCOMPARE(receiver->font, sentFont);
    QCOMPARE(receiver->image, sentImage);
}

void TestExportTextImage::alignmentButtons_data()
{
    QTest::addColumn<QString>("action");
    // Stored as int and cast back to Qt::Alignment in the test.
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << "actionAlignLeft" << int(Qt::AlignLeft);
    QTest::newRow("centre") << "actionAlignCenter" << int(Qt::AlignHCenter);
    QTest::newRow("right") << "actionAlignRight" << int(Qt::AlignRight);
}

// Three exclusive buttons of the tool bar, left at first; a send renders with the chosen one
// and the text area shows it.
void TestExportTextImage::alignmentButtons()
{
    QFETCH(QString, action);
    QFETCH(int, alignment);

    QCOMPARE(window->textAlignment(), Qt::AlignLeft);
    QVERIFY(window->findChild<QAction *>("actionAlignLeft")->isChecked());
    auto *toolBar = window->findChild<QToolBar *>("styleToolBar");
    QVERIFY(toolBar);
    // Clicks the button that the tool bar made for the action, which also proves that the action
    // is on that bar.
    auto *button = qobject_cast<QAbstractButton *>(
        toolBar->widgetForAction(window->findChild<QAction *>(action)));
    QVERIFY(button);
    QVERIFY(!button->icon().isNull());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(window->textAlignment(), Qt::Alignment(alignment));
    QCOMPARE(editor()->document()->defaultTextOption().alignment(), Qt::Alignment(alignment));
    int checked = 0;
    for (const char *name : { "actionAlignLeft", "actionAlignCenter", "actionAlignRight" })
        checked += window->findChild<QAction *>(name)->isChecked() ? 1 : 0;
    // Exactly one button stays checked, also in the "left" row, where the click hits the button
    // that is already checked and must not release it.
    QCOMPARE(checked, 1);

    const QString text = QStringLiteral("a long first line\nshort");
    // The second line is shorter than the first, so it has room to move. With a single line the
    // image would be as wide as the text and every alignment would look the same.
    editor()->setPlainText(text);
    send();
    QCOMPARE(receiver->count, 1);
    const TextRender::Result expected = TextRender::renderTextImage(
        text, receiver->font, receiver->color, QSize(800, 600), Qt::Alignment(alignment));
    QCOMPARE(receiver->image, expected.image);
    QCOMPARE(window->sentText(), text);
}

void TestExportTextImage::closeEmitsAndHides()
{
    QSignalSpy closed(window.get(), SIGNAL(signal_closeExportTextWindow()));
    // Closing must only hide the window: the unique_ptr still owns it, and the visibility is read
    // afterwards.
    QVERIFY(window->close());
    QCOMPARE(closed.count(), 1);
    QVERIFY(!window->isVisible());
}

void TestExportTextImage::escCancels_data()
{
    QTest::addColumn<QString>("loaded"); // text loaded from a layer first
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("sent"); // sent before Esc
    QTest::addColumn<QString>("answer"); // the question's button, empty: no question
    QTest::addColumn<bool>("closes");

    QTest::newRow("untouched") << QString() << QString() << false << QString() << true;
    QTest::newRow("loaded, unchanged") << "layer" << QString() << false << QString() << true;
    QTest::newRow("typed, sent") << QString() << "abc" << true << QString() << true;
    QTest::newRow("typed, no keeps it") << QString() << "abc" << false << "noButton" << false;
    QTest::newRow("typed, yes drops it") << QString() << "abc" << false << "yesButton" << true;
    // The text is typed after the loaded one, giving "layerabc", which differs from what was
    // loaded and so brings up the question.
    QTest::newRow("loaded, changed, no") << "layer"
                                         << "abc" << false << "noButton" << false;
}

// Esc closes the editor; a text changed since it was opened, loaded or sent is asked about
// first, "否" (focused) keeping the window with its text.
void TestExportTextImage::escCancels()
{
    QFETCH(QString, loaded);
    QFETCH(QString, typed);
    QFETCH(bool, sent);
    QFETCH(QString, answer);
    QFETCH(bool, closes);

    // A widget gets keyboard focus only in the active window, and the focus checks and key presses
    // below depend on it.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    if (!loaded.isEmpty())
        window->loadTextSource(QColor(2, 2, 2), QFont(), loaded);
    // Mouse events of a scrolling editor arrive at its viewport, so the click goes there, while
    // the focus lands on the editor.
    QTest::mouseClick(editor()->viewport(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), editor());
    // Puts the cursor behind any loaded text; an empty typed string then adds nothing.
    QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor(), typed);
    if (sent) {
        // The send button of the tool bar, clicked.
        QAction *sendAction = window->findChild<QAction *>("actionExport");
        QWidget *button = nullptr;
        // Keeps the first widget found, since only a bar that holds the action returns one.
        for (QToolBar *bar : window->findChildren<QToolBar *>())
            button = button ? button : bar->widgetForAction(sendAction);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(receiver->count, 1);
        // Esc is sent to whichever widget has the focus, so it goes back to the editor after the
        // click on the button.
        editor()->setFocus();
    }
    const QString before = editor()->toPlainText();

    bool asked = false;
    bool noHadFocus = false;
    QString question;
    // Set up before the key press, which does not return while the question is open. The QPointer
    // turns null if the timer is deleted elsewhere, and deleting null does nothing.
    QPointer<QTimer> wait = ModalDriver::whenModal(
        [&](QWidget *modal) {
            asked = true;
            auto *no = modal->findChild<QAbstractButton *>(QStringLiteral("noButton"));
            // Focus may arrive a little after the dialog opens, so it is waited for. A missing
            // button makes the wait run out and leaves the flag false.
            noHadFocus
                = QTest::qWaitFor([no]() { return no && QApplication::focusWidget() == no; });
            for (QLabel *label : modal->findChildren<QLabel *>())
                question += label->text();
            if (auto *choice = modal->findChild<QAbstractButton *>(answer))
                QTest::mouseClick(choice, Qt::LeftButton);
            else
                modal->close();
        },
        20000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // A question would have been answered inside the key press: the wait is over either way.
    delete wait.data();

    QCOMPARE(asked, !answer.isEmpty());
    if (asked) {
        QVERIFY(noHadFocus);
        QVERIFY2(question.contains(QStringLiteral("文字已修改")), qPrintable(question));
    }
    QCOMPARE(window->isVisible(), !closes);
    // Holds in every row: closing hides the window but does not clear its text.
    QCOMPARE(editor()->toPlainText(), before);
}

void TestExportTextImage::iconsPresent()
{
    for (const char *name :
         { "textbold.png", "textitalic.png", "textunder.png", "export.png",
           "combBoxDown_normal.png", "alignleft.png", "aligncenter.png", "alignright.png" }) {
        // A null image means that the path is unknown or that its data cannot be decoded, so this
        // checks more than the presence of a file.
        const QString path = QStringLiteral(":/TextExport/res/TextExport/") + name;
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because classes with Q_OBJECT are defined in this .cpp file.
QTEST_MAIN(TestExportTextImage)
#include "tst_exporttextimage.moc"
