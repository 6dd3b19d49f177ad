#pragma once

#include <QColor>
#include <QMainWindow>
#include <QString>
#include <QStringList>

class Config;
class QAction;
class QActionGroup;
class QComboBox;
class QFocusEvent;
class QKeyEvent;
class QFont;
class QFontComboBox;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTabWidget;
class QTextCharFormat;
class QToolBar;

// The window in which the text of a text layer is written, formatted and sent.
//
// Sending renders the text into an image of exactly two colours (the text colour and its
// inverse) and emits exportTextImage; the window stays open for further sends. Esc closes
// it, after asking when the text changed since it was opened, loaded or last sent.
class ExportTextImage : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window; config is read and updated (recent files) during the call only.
    ExportTextImage(Config *config, QWidget *parent = nullptr);
    ~ExportTextImage() override;

    // Largest image a send may produce; lines wider than the width are broken.
    void setMaxImageSize(const QSize &size);
    // Replaces the editor's text and takes over colour, family, size, weight, italic and
    // underline, shown in the text area and used by later sends.
    void loadTextSource(const QColor &color, const QFont &font, const QString &text);
    // Horizontal alignment of the rendered lines: Qt::AlignLeft (default), Qt::AlignHCenter
    // or Qt::AlignRight; the tool bar's alignment buttons show it.
    void setTextAlignment(Qt::Alignment alignment);
    Qt::Alignment textAlignment() const;
    // The text of the last send as the user wrote it, without the breaks that rendering
    // inserted for the width.
    QString sentText() const { return lastSentText; }

signals:
    // A send succeeded. The image exists only while the signal is delivered (connect
    // directly and copy what you keep); text carries the inserted line breaks.
    void exportTextImage(QImage *img, QColor color, QFont font, QString text);
    void signal_closeExportTextWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void currentChanged(int index);
    void modificationChanged(bool changed);
    void selectionChanged();
    void newFile();
    void textColor();
    void textFont();
    void textFontFamily(QString font);
    void textSize(QString size);
    void on_comboSizeEditTextChanged(QString size);
    void on_comboSizeFocusOutEvent(QFocusEvent *e);
    void textStyle(int index);
    void textStyle();
    void colorStyle();
    void updateTextStyleActs(QString style);
    QImage *expImage();
    void setCurrentWindow(QAction *a);
    void setsystemStyle();
    void on_textChanged();
    void textAlign(QAction *action);

private:
    void createWidgets(const QString &fontFamily, const QString &fontStyle);
    void createActions();
    QAction *createStyleAction(const QString &icon, const QString &text, int shortcut,
                               const char *name);
    QPlainTextEdit *currentEditor() const;
    void mergeFormat(const QTextCharFormat &format);
    void applyColourRule(const QColor &chosen);
    void createAlignmentActions();
    void showRenderingFormat();
    // Esc: closes the window, first asking whether to drop a changed text.
    void cancelEditing();

    QTabWidget *tabWidget = nullptr;
    QStringList documentNames;
    QMenuBar *formatMenuBar = nullptr;
    QToolBar *styleToolBar = nullptr;
    QToolBar *fontToolBar = nullptr;
    QComboBox *comboStyle = nullptr;
    QFontComboBox *comboFont = nullptr;
    QComboBox *comboSize = nullptr;
    QComboBox *comboColor = nullptr;
    QMenu *formatMenu = nullptr;
    QColor currentColor;
    QMenu *fontMenu = nullptr;
    QAction *actionTextBold = nullptr;
    QAction *actionTextItalic = nullptr;
    QAction *actionTextUnderline = nullptr;
    QAction *actionExport = nullptr;
    QActionGroup *alignmentGroup = nullptr;
    QAction *actionAlignLeft = nullptr;
    QAction *actionAlignCenter = nullptr;
    QAction *actionAlignRight = nullptr;
    QString lastSentText;
    // The text as opened, loaded or last sent: Esc asks before dropping any other.
    QString unchangedText;
    QString fontFamilyName;
    QString fontSizeText;
    int maxImageWidth = -1;
    int maxImageHeight = -1;

    // The settings, valid only while the constructor runs.
    Config *settings = nullptr;
};
