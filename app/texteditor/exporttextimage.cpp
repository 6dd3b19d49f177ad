#include "texteditor/exporttextimage.h"

#include "texteditor/config.h"
#include "texteditor/texteditorlog.h"
#include "texteditor/textrender.h"

#include "custommegbox.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextOption>
#include <QToolBar>

#include <initializer_list>

namespace {

const char kIconDir[] = ":/TextExport/res/TextExport/";
const int kSmallestSize = 24;
const int kLargestSize = 200;
const int kVisibleItems = 10;
const QSize kSwatchSize(50, 20);
const int kBoldWeight = 75;
// Not bold is shown at the weight a send renders with, so the text area shows what is sent.
const int kPlainWeight = QFont::Normal;

const char kToolBarStyle[]
    = "QToolBar{background-color: rgb(26, 26, 26); color: rgb(0,0,0);border:1px;}";
const char kListStyle[]
    = "QComboBox{border:1px solid rgb(22,22,22);border-radius:3px;padding:1px 18px 1px 3px;"
      "min-width:3em;}QComboBox:editable{background:rgb(38,38,38);}QComboBox:editable,"
      "QComboBox::drop-down:editable{background:rgb(38,38,38);color:white;}"
      "QComboBox:editable:on,QComboBox::drop-down:editable:on{background:rgb(38,38,38);"
      "color:white;}QComboBox:!editable{background:rgb(38,38,38);}QComboBox:!editable,"
      "QComboBox::drop-down:editable{background:rgb(38,38,38);color:white;}"
      "QComboBox:!editable:on,QComboBox::drop-down:editable:on{background:rgb(38,38,38);"
      "color:white;}QComboBox:on{padding-top:3px;padding-left:4px;}QComboBox::drop-down{"
      "subcontrol-origin:padding;subcontrol-position:top right;color:rgb(22,22,22);"
      "border-left-width:1px;border:none;border-left-color: 1px solid rgb(22,22,22);"
      "border-left-style:solid;border-top-right-radius:3px;border-bottom-right-radius:3px;}"
      "QComboBox::down-arrow{image:url(:/TextExport/res/TextExport/combBoxDown_normal.png)}"
      "QComboBox::down-arrow:on{top:1px;left:1px;}QComboBox QAbstractItemView{"
      "min-height:10px;border:1px solid rgb(22,22,22);color:white; "
      "selection-background-color:rgb(38,38,38);background-color:rgb(26,26,26);}";
const char kEditorStyle[] = "QPlainTextEdit{background-color:rgb(255,255,255);}";

QIcon resourceIcon(const char *name)
{
    return QIcon(QLatin1String(kIconDir) + QLatin1String(name));
}

QToolBar *createToolBar(const char *name, QWidget *parent)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    bar->setContextMenuPolicy(Qt::NoContextMenu);
    bar->setMovable(false);
    return bar;
}

QComboBox *createEditableList(const char *name, QWidget *parent, QObject *filter)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->installEventFilter(filter);
    combo->setContextMenuPolicy(Qt::NoContextMenu);
    combo->setEditable(true);
    return combo;
}

} // namespace

ExportTextImage::ExportTextImage(Config *config, QWidget *parent)
    : QMainWindow(parent)
    , settings(config)
{
    createWidgets(settings ? settings->fontFamily : QStringLiteral("CourierNew"),
                  settings ? settings->fontStyle : QStringLiteral("Normal"));
    createActions();
    currentChanged(-1);
    currentChanged(tabWidget->currentIndex());

    setCentralWidget(tabWidget);
    if (settings && !settings->mainWindowGeometry.isEmpty())
        restoreGeometry(settings->mainWindowGeometry);
    if (settings && !settings->mainWindowState.isEmpty())
        restoreState(settings->mainWindowState, 0);

    setsystemStyle();
    currentColor = QColor(Qt::black);
    applyColourRule(currentColor);
    // The text area starts in the family, size, weight and colour that a send renders with.
    fontFamilyName = comboFont->currentText();
    showRenderingFormat();
    if (QPlainTextEdit *editor = currentEditor())
        editor->setContextMenuPolicy(Qt::NoContextMenu);
    settings = nullptr;
}

ExportTextImage::~ExportTextImage()
{
    // Children are destroyed after this object; keep their last signals and events away.
    comboSize->removeEventFilter(this);
    comboColor->removeEventFilter(this);
    for (QObject *sender : std::initializer_list<QObject *> {
             tabWidget, comboFont, comboStyle, comboSize, comboColor, alignmentGroup })
        sender->disconnect(this);
    if (QPlainTextEdit *editor = currentEditor())
        editor->disconnect(this);
}

void ExportTextImage::setMaxImageSize(const QSize &size)
{
    maxImageWidth = size.width();
    maxImageHeight = size.height();
}

void ExportTextImage::loadTextSource(const QColor &color, const QFont &font, const QString &text)
{
    QPlainTextEdit *editor = currentEditor();
    if (!editor)
        return;
    editor->clear();
    editor->insertPlainText(text);
    unchangedText = editor->toPlainText();
    currentColor = color;
    comboSize->setEditText(QString::number(font.pointSize()));
    on_comboSizeEditTextChanged(QString::number(font.pointSize()));
    comboFont->setCurrentFont(font);
    fontFamilyName = comboFont->currentText();
    actionTextBold->setChecked(font.bold());
    actionTextItalic->setChecked(font.italic());
    actionTextUnderline->setChecked(font.underline());
    // The list shows the named colour the layer was sent in; black is sent as (2, 2, 2).
    const QStringList names = QColor::colorNames();
    const QColor shown = color == QColor(2, 2, 2) ? QColor(Qt::black) : color;
    for (int i = 0; i < names.size(); ++i) {
        if (QColor(names.at(i)).rgb() == shown.rgb()) {
            comboColor->setCurrentIndex(i);
            break;
        }
    }
    showRenderingFormat();
}

void ExportTextImage::setTextAlignment(Qt::Alignment alignment)
{
    QAction *action = actionAlignLeft;
    if (alignment & Qt::AlignHCenter)
        action = actionAlignCenter;
    else if (alignment & Qt::AlignRight)
        action = actionAlignRight;
    action->setChecked(true);
    textAlign(action);
}

Qt::Alignment ExportTextImage::textAlignment() const
{
    if (actionAlignCenter->isChecked())
        return Qt::AlignHCenter;
    if (actionAlignRight->isChecked())
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

void ExportTextImage::textAlign(QAction *action)
{
    Q_UNUSED(action)
    QPlainTextEdit *editor = currentEditor();
    if (!editor)
        return;
    QTextOption option = editor->document()->defaultTextOption();
    option.setAlignment(textAlignment());
    editor->document()->setDefaultTextOption(option);
}

void ExportTextImage::showRenderingFormat()
{
    QTextCharFormat format;
    format.setFontFamily(comboFont->currentText());
    const qreal points = fontSizeText.toDouble();
    if (points > 0)
        format.setFontPointSize(points);
    format.setFontWeight(actionTextBold->isChecked() ? kBoldWeight : kPlainWeight);
    format.setFontItalic(actionTextItalic->isChecked());
    format.setFontUnderline(actionTextUnderline->isChecked());
    format.setForeground(QBrush(currentColor, Qt::SolidPattern));
    mergeFormat(format);
}

void ExportTextImage::createWidgets(const QString &fontFamily, const QString &fontStyle)
{
    formatMenuBar = new QMenuBar(this);
    formatMenuBar->setObjectName(QStringLiteral("formatMenuBar"));
    formatMenuBar->setContextMenuPolicy(Qt::NoContextMenu);
    styleToolBar = createToolBar("styleToolBar", this);
    styleToolBar->setToolTip(tr("字体"));
    fontToolBar = createToolBar("fontToolBar", this);
    addToolBar(Qt::TopToolBarArea, fontToolBar);
    // The style buttons, the alignment buttons and the send command take a row of their own,
    // so that none of them hides behind the tool bar's extension at the window's width.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, styleToolBar);

    comboFont = new QFontComboBox(fontToolBar);
    comboFont->setObjectName(QStringLiteral("comboFont"));
    comboFont->setCurrentFont(QFont(fontFamily));
    comboFont->setContextMenuPolicy(Qt::NoContextMenu);
    fontToolBar->addWidget(comboFont);

    comboStyle = new QComboBox(fontToolBar);
    comboStyle->setObjectName(QStringLiteral("comboStyle"));
    comboStyle->addItems({ QStringLiteral("Normal"), QStringLiteral("Bold"),
                           QStringLiteral("Italic"), QStringLiteral("Bold Italic") });
    comboStyle->setCurrentIndex(
        comboStyle->findText(fontStyle, Qt::MatchExactly | Qt::MatchCaseSensitive));
    comboStyle->hide();

    comboSize = createEditableList("comboSize", fontToolBar, this);
    comboColor = createEditableList("comboColor", fontToolBar, this);
    for (int size : QFontDatabase::standardSizes()) {
        if (size >= kSmallestSize)
            comboSize->addItem(QString::number(size));
    }
    fontToolBar->addWidget(comboSize);
    fontToolBar->addWidget(comboColor);

    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setMovable(false);
    tabWidget->setTabsClosable(false);
    tabWidget->setContextMenuPolicy(Qt::NoContextMenu);
    tabWidget->tabBar()->hide();
    connect(tabWidget, SIGNAL(currentChanged(int)), this, SLOT(currentChanged(int)));
    setContextMenuPolicy(Qt::NoContextMenu);
}

QAction *ExportTextImage::createStyleAction(const QString &icon, const QString &text, int shortcut,
                                            const char *name)
{
    auto *action = new QAction(QIcon(QLatin1String(kIconDir) + icon), text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(QKeySequence(shortcut));
    action->setCheckable(true);
    fontMenu->addAction(action);
    return action;
}

void ExportTextImage::createActions()
{
    formatMenu = new QMenu(tr("&Format"), formatMenuBar);
    fontMenu = new QMenu(tr("字体"), formatMenu);
    actionTextBold = createStyleAction(QStringLiteral("textbold.png"), tr("粗体"),
                                       Qt::CTRL | Qt::Key_B, "actionTextBold");
    actionTextItalic = createStyleAction(QStringLiteral("textitalic.png"), tr("斜体"),
                                         Qt::CTRL | Qt::Key_I, "actionTextItalic");
    actionTextUnderline = createStyleAction(QStringLiteral("textunder.png"), tr("下划线"),
                                            Qt::CTRL | Qt::Key_U, "actionTextUnderline");
    formatMenu->addMenu(fontMenu);
    styleToolBar->addAction(actionTextBold);
    styleToolBar->addAction(actionTextItalic);
    styleToolBar->addAction(actionTextUnderline);
    styleToolBar->addSeparator();
    createAlignmentActions();
    styleToolBar->addSeparator();
    actionExport = new QAction(resourceIcon("export.png"), tr("发送到硬件"), this);
    actionExport->setObjectName(QStringLiteral("actionExport"));
    styleToolBar->addAction(actionExport);
    formatMenu->addAction(actionExport);
    styleToolBar->addSeparator();
    formatMenuBar->addMenu(formatMenu);

    connect(actionTextBold, SIGNAL(triggered()), this, SLOT(textStyle()));
    connect(actionTextItalic, SIGNAL(triggered()), this, SLOT(textStyle()));
    connect(actionTextUnderline, SIGNAL(triggered()), this, SLOT(textStyle()));
    connect(comboFont, SIGNAL(activated(QString)), this, SLOT(textFontFamily(QString)));
    connect(comboStyle, SIGNAL(activated(int)), this, SLOT(textStyle(int)));
    connect(comboStyle, SIGNAL(activated(QString)), this, SLOT(updateTextStyleActs(QString)));
    connect(comboSize, SIGNAL(activated(QString)), this, SLOT(textSize(QString)));
    connect(comboSize, SIGNAL(editTextChanged(QString)), this,
            SLOT(on_comboSizeEditTextChanged(QString)));
    connect(actionExport, SIGNAL(triggered()), this, SLOT(expImage()));
    connect(comboColor, SIGNAL(activated(int)), this, SLOT(textColor()));
}

void ExportTextImage::createAlignmentActions()
{
    alignmentGroup = new QActionGroup(this);
    alignmentGroup->setExclusive(true);
    const auto add = [this](const char *icon, const QString &text, const char *name) {
        auto *action = new QAction(resourceIcon(icon), text, alignmentGroup);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        styleToolBar->addAction(action);
        return action;
    };
    actionAlignLeft = add("alignleft.png", tr("左对齐"), "actionAlignLeft");
    actionAlignCenter = add("aligncenter.png", tr("居中"), "actionAlignCenter");
    actionAlignRight = add("alignright.png", tr("右对齐"), "actionAlignRight");
    actionAlignLeft->setChecked(true);
    connect(alignmentGroup, SIGNAL(triggered(QAction *)), this, SLOT(textAlign(QAction *)));
}

QPlainTextEdit *ExportTextImage::currentEditor() const
{
    return tabWidget ? qobject_cast<QPlainTextEdit *>(tabWidget->currentWidget()) : nullptr;
}

void ExportTextImage::currentChanged(int index)
{
    if (index == -1) {
        newFile();
        if (settings)
            updateTextStyleActs(settings->fontStyle);
        return;
    }
    QPlainTextEdit *editor = currentEditor();
    if (!editor)
        return;
    connect(editor, SIGNAL(modificationChanged(bool)), this, SLOT(modificationChanged(bool)),
            Qt::UniqueConnection);
    connect(editor, SIGNAL(selectionChanged()), this, SLOT(selectionChanged()),
            Qt::UniqueConnection);
    connect(editor, SIGNAL(textChanged()), this, SLOT(on_textChanged()), Qt::UniqueConnection);
    if (settings) {
        const QString name = documentNames.value(index);
        settings->recentFiles.removeAll(name);
        settings->recentFiles.prepend(name);
        if (settings->recentFiles.size() > settings->maxRecentFiles)
            settings->recentFiles.removeLast();
    }
    setWindowTitle(tr("文本设置"));
}

void ExportTextImage::modificationChanged(bool changed)
{
    const int index = tabWidget->currentIndex();
    const QString name = documentNames.value(index);
    tabWidget->setTabText(index, changed ? name + QLatin1Char('*') : name);
}

void ExportTextImage::selectionChanged() { }

void ExportTextImage::newFile()
{
    const QString name = tr("文本编辑");
    documentNames.append(name);
    auto *editor = new QPlainTextEdit(tabWidget);
    tabWidget->setCurrentIndex(tabWidget->addTab(editor, name));
}

void ExportTextImage::mergeFormat(const QTextCharFormat &format)
{
    QPlainTextEdit *editor = currentEditor();
    if (!editor)
        return;
    QTextCursor cursor(editor->document());
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    editor->mergeCurrentCharFormat(format);
}

void ExportTextImage::applyColourRule(const QColor &chosen)
{
    if (chosen.red() == 0 && chosen.green() == 0 && chosen.blue() == 0)
        currentColor = QColor(2, 2, 2, 255);
}

void ExportTextImage::textColor()
{
    const QStringList names = QColor::colorNames();
    const int index = comboColor->currentIndex();
    if (index < 0 || index >= names.size())
        return;
    const QColor named(names.at(index));
    currentColor.setRgb(named.red(), named.green(), named.blue(), currentColor.alpha());
    QTextCharFormat format;
    format.setForeground(QBrush(named, Qt::SolidPattern));
    mergeFormat(format);
    applyColourRule(named);
}

void ExportTextImage::textFont()
{
    QPlainTextEdit *editor = currentEditor();
    if (!editor)
        return;
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, editor->font(), this, QString());
    if (!accepted)
        return;
    QTextCharFormat format;
    format.setFont(font);
    mergeFormat(format);
    textSize(fontSizeText);
    textStyle();
}

void ExportTextImage::textFontFamily(QString font)
{
    fontFamilyName = font;
    textSize(fontSizeText);
    QTextCharFormat format;
    format.setFontFamily(font);
    mergeFormat(format);
    textStyle();
}

void ExportTextImage::textSize(QString size)
{
    fontSizeText = size;
    const qreal points = size.toDouble();
    if (points > 0) {
        QTextCharFormat format;
        format.setFontPointSize(points);
        mergeFormat(format);
    }
}

void ExportTextImage::on_comboSizeEditTextChanged(QString size)
{
    qCDebug(lcTextEditor) << "Size changed:" << size;
    fontSizeText = size;
}

void ExportTextImage::on_comboSizeFocusOutEvent(QFocusEvent *e)
{
    e->accept();
    textSize(fontSizeText);
}

void ExportTextImage::textStyle(int index)
{
    QTextCharFormat format;
    format.setFontWeight(index == 1 || index > 2 || index < 0 ? kBoldWeight : kPlainWeight);
    format.setFontItalic(index >= 2 || index < 0);
    mergeFormat(format);
    textSize(fontSizeText);
}

void ExportTextImage::textStyle()
{
    QTextCharFormat format;
    format.setFontWeight(actionTextBold->isChecked() ? kBoldWeight : kPlainWeight);
    format.setFontItalic(actionTextItalic->isChecked());
    format.setFontUnderline(actionTextUnderline->isChecked());
    mergeFormat(format);
    textSize(fontSizeText);
}

void ExportTextImage::colorStyle()
{
    QTextCharFormat format;
    format.setForeground(QBrush(currentColor, Qt::SolidPattern));
    mergeFormat(format);
}

void ExportTextImage::updateTextStyleActs(QString style)
{
    const bool normal = style == QLatin1String("Normal");
    const bool bold = style == QLatin1String("Bold");
    const bool italic = style == QLatin1String("Italic");
    actionTextBold->setChecked(!normal && !italic);
    actionTextItalic->setChecked(!normal && !bold);
}

QImage *ExportTextImage::expImage()
{
    QPlainTextEdit *editor = currentEditor();
    const QString text = editor ? editor->toPlainText() : QString();
    if (text.isEmpty()) {
        CustomMegBox::informationMessageBox(this, tr("提示"), tr("输入的信息为空不能发送文本!"),
                                            tr("确定"));
        return nullptr;
    }
    // A size text that is no number gives 0, which QFont turns into 12 points.
    QFont font(comboFont->currentText(), fontSizeText.toInt());
    font.setWeight(actionTextBold->isChecked() ? QFont::Bold : QFont::Normal);
    font.setItalic(actionTextItalic->isChecked());
    font.setUnderline(actionTextUnderline->isChecked());

    lastSentText = text;
    unchangedText = text;
    TextRender::Result rendered = TextRender::renderTextImage(
        text, font, currentColor, QSize(maxImageWidth, maxImageHeight), textAlignment());
    emit exportTextImage(&rendered.image, currentColor, font, rendered.text);
    return nullptr;
}

void ExportTextImage::setCurrentWindow(QAction *a)
{
    Q_UNUSED(a)
}

void ExportTextImage::setsystemStyle()
{
    setStyleSheet(QLatin1String(kToolBarStyle));
    styleToolBar->setStyleSheet(QLatin1String(kToolBarStyle));
    for (QComboBox *list : { static_cast<QComboBox *>(comboFont), comboSize, comboColor })
        list->setStyleSheet(QLatin1String(kListStyle));

    comboFont->setEditable(false);
    comboFont->setMaxVisibleItems(kVisibleItems);

    comboSize->setEditable(true);
    comboSize->lineEdit()->setValidator(new QIntValidator(kSmallestSize, kLargestSize, comboSize));
    comboSize->setMaxVisibleItems(kVisibleItems);
    comboSize->setInsertPolicy(QComboBox::NoInsert);
    if (QPlainTextEdit *editor = currentEditor())
        editor->setStyleSheet(QLatin1String(kEditorStyle));
    comboSize->setCurrentIndex(0);
    textSize(comboSize->itemText(0));

    comboColor->setEditable(false);
    comboColor->setMaxVisibleItems(kVisibleItems);
    const QStringList names = QColor::colorNames();
    for (const QString &name : names) {
        QPixmap swatch(kSwatchSize);
        swatch.fill(QColor(name));
        comboColor->addItem(QIcon(swatch), QString());
    }
    comboColor->setIconSize(kSwatchSize);
    comboColor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    comboColor->setCurrentIndex(names.indexOf(QStringLiteral("black")));
}

void ExportTextImage::on_textChanged()
{
    QPlainTextEdit *editor = currentEditor();
    if (!editor || !editor->toPlainText().isEmpty())
        return;
    if (!fontFamilyName.isEmpty())
        textFontFamily(fontFamilyName);
    if (!fontSizeText.isEmpty())
        textSize(fontSizeText);
    colorStyle();
}

bool ExportTextImage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == comboSize || watched == comboColor) {
        bool apply = event->type() == QEvent::FocusOut;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            apply = key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        if (apply)
            textSize(fontSizeText);
    }
    return QMainWindow::eventFilter(watched, event);
}

void ExportTextImage::keyPressEvent(QKeyEvent *event)
{
    // The text area and the lists leave Esc unhandled; a list's open popup takes it first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        cancelEditing();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void ExportTextImage::cancelEditing()
{
    const QPlainTextEdit *editor = currentEditor();
    const bool changed = editor && editor->toPlainText() != unchangedText;
    // "否", the focused answer, keeps the window and its text.
    if (changed
        && CustomMegBox::questionMessageBox(this, tr("提示"), tr("文字已修改,是否不发送直接关闭?"),
                                            tr("是"), tr("否"))
            == 0)
        return;
    close();
}

void ExportTextImage::closeEvent(QCloseEvent *event)
{
    emit signal_closeExportTextWindow();
    for (int i = 0; i < tabWidget->count(); ++i)
        tabWidget->setCurrentIndex(i);
    event->accept();
}
