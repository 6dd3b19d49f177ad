/*
 * Checks which language the program chooses and that its windows, menus, messages and Qt's own
 * dialogs then read in it. The choice is tested twice: directly through choose() with made-up
 * arguments and locale lists, and end to end by running this same executable as a child whose
 * output is the chosen locale name. The remaining tests install a language on the application,
 * build real windows and collect the texts they show, looking for Chinese characters or exact
 * wordings. An installed language is state of the whole application, so cleanup() takes it away
 * after each run, and each test installs its own before building a widget.
 */
#include "resources/programlanguage.h"
#include "resources/resources.h"

#include "canvas/osditem.h"
#include "crop/osdimagecutdll.h"
#include "layerdesktestaccess.h"
#include "modaldriver.h"
#include "shell/layerdesk.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

// Given as the only argument, the test program prints the language this user's locale
// chooses and ends: followsTheEnvironment runs it so with each environment.
const char kProbe[] = "--print-language";

// Every text a user can see on widget and its descendants: titles, labels, button and
// tab texts, tool tips, menu entries and list items.
QStringList shownTexts(QWidget *widget)
{
    QStringList texts;
    QList<QWidget *> widgets = widget->findChildren<QWidget *>();
    // findChildren() leaves out the widget it is called on, so the root is added by hand; without
    // it a window's own title would go unchecked.
    widgets.prepend(widget);
    for (QWidget *w : widgets) {
        texts << w->windowTitle() << w->toolTip();
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
        if (auto *bar = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                texts << bar->tabText(i) << bar->tabToolTip(i);
        }
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
        if (auto *menu = qobject_cast<QMenu *>(w))
            texts << menu->title();
        // For a menu these are its entries; for other widgets, the actions added to them.
        for (const QAction *action : w->actions())
            texts << action->text() << action->toolTip();
    }
    // Most widgets have no title or tool tip. A null QString equals an empty one, so this drops
    // both kinds of blank.
    texts.removeAll(QString());
    return texts;
}

// The shown texts that hold at least one Han character. One such character is enough, so a text
// that mixes English and Chinese is listed too; an empty result means no Chinese was found.
QStringList chineseTexts(QWidget *widget)
{
    return shownTexts(widget).filter(QRegularExpression(QStringLiteral("\\p{Han}")));
}

// The entries of the context menu of a picture layer or of a text layer.
QString menuEntries(bool isPicture)
{
    OSDItem item;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    item.setLayerImage(image, isPicture);
    // The menu is handed over to the caller, so the pointer deletes it once its entries are read.
    // It is never popped up.
    const std::unique_ptr<QMenu> menu(item.buildContextMenu());
    QStringList entries;
    for (const QAction *action : menu->actions())
        entries << action->text();
    return entries.join(QLatin1Char(','));
}

// The title and filters of the file dialog that the picture command opens, as a user sees
// it before cancelling.
QStringList pictureDialogTexts(LayerDesk &desk)
{
    QStringList seen;
    // Has to be set up before the click: the dialog is modal, and the click does not return until
    // it is closed. If something other than a QFileDialog opens, the list stays empty and the
    // caller's comparison fails.
    ModalDriver::whenModal([&seen](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal))
            seen << dialog->windowTitle() << dialog->nameFilters();
        ModalDriver::pressFileDialogButton(modal, QDialogButtonBox::Cancel);
    });
    QTest::mouseClick(LayerDeskTestAccess(desk).pictureButton(), Qt::LeftButton);
    return seen;
}

} // namespace

class ProgramLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void choose_data();
    void choose();
    void followsTheEnvironment_data();
    void followsTheEnvironment();
    void englishEverywhere();
    void chineseSourceTextsAndQtDialogs();
    void importReasonsFollowTheLanguage_data();
    void importReasonsFollowTheLanguage();
};

void ProgramLanguageTest::initTestCase()
{
    initLayerdeskResources();
}

// Qt Test calls this after every test function and every data row, also after a failed one, so no
// language leaks into the next. It finds the translators only as direct children of the
// application; one with another parent would stay installed.
void ProgramLanguageTest::cleanup()
{
    // A translator leaves the application when it is deleted.
    qDeleteAll(qApp->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly));
    QLocale::setDefault(QLocale::c());
}

void ProgramLanguageTest::choose_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("warns");

    // The languages travel through the table as int, a type that Qt Test can store and print
    // without registering the enum; choose() casts its result to match.
    const int zh = ProgramLanguage::Chinese;
    const int en = ProgramLanguage::English;
    const QStringList program { QStringLiteral("layerdesk") };
    const QStringList english { QStringLiteral("en-US"), QStringLiteral("en") };
    const QStringList chinese { QStringLiteral("zh-CN"), QStringLiteral("zh-Hans-CN") };
    // A locale that says nothing, "C" or an empty list, gives Chinese, whereas a named foreign one
    // such as German further down gives English.
    QTest::newRow("no locale") << program << QStringList { QStringLiteral("C") } << zh << false;
    QTest::newRow("no languages at all") << program << QStringList() << zh << false;
    QTest::newRow("English locale") << program << english << en << false;
    QTest::newRow("Chinese locale") << program << chinese << zh << false;
    QTest::newRow("traditional Chinese locale")
        << program << QStringList { QStringLiteral("zh-TW") } << zh << false;
    QTest::newRow("German locale")
        << program << QStringList { QStringLiteral("de-DE") } << en << false;
    QTest::newRow("--lang en over Chinese")
        << program + QStringList { QStringLiteral("--lang"), QStringLiteral("en") } << chinese << en
        << false;
    QTest::newRow("--lang zh_CN over English")
        << program + QStringList { QStringLiteral("--lang"), QStringLiteral("zh_CN") } << english
        << zh << false;
    QTest::newRow("--lang=en") << program + QStringList { QStringLiteral("--lang=en") } << chinese
                               << en << false;
    // Both spellings of the option in one command line: "--lang=en" comes first, "--lang zh_CN"
    // after it, and Chinese wins although the locale is English.
    QTest::newRow("last --lang wins") << program
            + QStringList { QStringLiteral("--lang=en"), QStringLiteral("--lang"),
                            QStringLiteral("zh_CN") }
                                      << english << zh << false;
    // An unusable option is not fatal: the choice falls back to the locale, as if the option were
    // absent, and a warning is given. The same holds for the next row, where the value is missing.
    QTest::newRow("unknown language keeps the locale's")
        << program + QStringList { QStringLiteral("--lang"), QStringLiteral("fr") } << chinese << zh
        << true;
    QTest::newRow("--lang without a value")
        << program + QStringList { QStringLiteral("--lang") } << english << en << true;
}

void ProgramLanguageTest::choose()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, uiLanguages);
    QFETCH(int, expected);
    QFETCH(bool, warns);

    QString warning;
    QCOMPARE(int(ProgramLanguage::choose(arguments, uiLanguages, &warning)), expected);
    // Only the presence of a warning is checked, not its wording. The rows with false also make
    // sure that a valid choice stays silent.
    QCOMPARE(!warning.isEmpty(), warns);
}

void ProgramLanguageTest::followsTheEnvironment_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    const QStringList none;
    QTest::newRow("no locale set") << none << none << QStringLiteral("zh_CN");
    QTest::newRow("LANG=en_US.UTF-8")
        << QStringList { "LANG=en_US.UTF-8" } << none << QStringLiteral("en");
    QTest::newRow("LANG=zh_CN.UTF-8")
        << QStringList { "LANG=zh_CN.UTF-8" } << none << QStringLiteral("zh_CN");
    QTest::newRow("LANG=C.UTF-8") << QStringList { "LANG=C.UTF-8" } << none
                                  << QStringLiteral("zh_CN");
    // LC_ALL outranks LANG, so Chinese is expected although LANG is English.
    QTest::newRow("LC_ALL over LANG") << QStringList { "LANG=en_US.UTF-8", "LC_ALL=zh_CN.UTF-8" }
                                      << none << QStringLiteral("zh_CN");
    QTest::newRow("--lang en without a locale")
        << none << QStringList { "--lang", "en" } << QStringLiteral("en");
    QTest::newRow("--lang zh_CN in an English locale")
        << QStringList { "LANG=en_US.UTF-8" } << QStringList { "--lang", "zh_CN" }
        << QStringLiteral("zh_CN");
}

void ProgramLanguageTest::followsTheEnvironment()
{
    QFETCH(QStringList, variables);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    // The child keeps the rest of the environment, such as library paths, but loses the locale
    // variables; otherwise the settings of the machine running the tests would decide the result.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE" })
        environment.remove(QLatin1String(name));
    // Splits at the first equals sign: "LANG=en_US.UTF-8" becomes the name "LANG" and the value
    // "en_US.UTF-8". Further equals signs would stay in the value.
    for (const QString &variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0),
                           variable.section(QLatin1Char('='), 1));
    QProcess child;
    child.setProcessEnvironment(environment);
    // The probe word must come first, because main() looks for it only in argv[1]. A row's own
    // arguments follow, as in "--print-language --lang en".
    child.start(QCoreApplication::applicationFilePath(),
                QStringList { QLatin1String(kProbe) } + arguments);
    // Also fails when the child could not be started at all.
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromLatin1(child.readAllStandardOutput()).trimmed(), expected);
}

void ProgramLanguageTest::englishEverywhere()
{
    QVERIFY(ProgramLanguage::install(*qApp, ProgramLanguage::English));

    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    LayerDeskTestAccess access(desk);
    QCOMPARE(access.importButton()->findChild<QLabel *>(QStringLiteral("label"))->text(),
             QStringLiteral("Import"));
    QCOMPARE(chineseTexts(&desk), QStringList());

    // The widget kit's question, as a click on a tab's close button asks it.
    QTest::mouseClick(desk.findChild<QAbstractButton *>(QStringLiteral("addTableButton")),
                      Qt::LeftButton);
    QCOMPARE(access.tabs()->count(), 2);
    QString asked;
    // Set up before the click, since the question blocks it. The driver presses "No" and leaves
    // the question's texts in asked, one per line, to be examined after the box is gone.
    ModalDriver::clickInModal(QStringLiteral("noButton"), &asked);
    QTest::mouseClick(access.tabs()->closeButton(1), Qt::LeftButton);
    QCOMPARE(asked.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("\\p{Han}"))),
             QStringList());
    QVERIFY2(asked.contains(QStringLiteral("Do you want to delete OSD2 ?")), qPrintable(asked));
    QVERIFY2(asked.contains(QStringLiteral("Yes")) && asked.contains(QStringLiteral("No")),
             qPrintable(asked));
    // The answer was "No", so the second tab must still be there.
    QCOMPARE(access.tabs()->count(), 2);

    // The text editor window as the toolbar command opens it.
    QTest::mouseClick(access.textButton(), Qt::LeftButton);
    QVERIFY(access.textEditor());
    QCOMPARE(chineseTexts(access.textEditor()), QStringList());
    access.textEditor()->close();

    OSDImageCutDLL crop;
    QCOMPARE(chineseTexts(&crop), QStringList());
    QCOMPARE(menuEntries(true), QStringLiteral("Crop,Show cropped OSD,Delete"));
    QCOMPARE(menuEntries(false), QStringLiteral("Load,Delete"));

    QDialogButtonBox box(QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));

    QCOMPARE(pictureDialogTexts(desk),
             (QStringList { QStringLiteral("Open File"),
                            QStringLiteral("Images (*.png *.bmp *.jpg *.jpeg)") }));
}

void ProgramLanguageTest::chineseSourceTextsAndQtDialogs()
{
    QVERIFY(ProgramLanguage::install(*qApp, ProgramLanguage::Chinese));

    LayerDesk desk;
    LayerDeskTestAccess access(desk);
    QCOMPARE(access.importButton()->findChild<QLabel *>(QStringLiteral("label"))->text(),
             QStringLiteral("导入"));
    QVERIFY(!chineseTexts(&desk).isEmpty());
    QCOMPARE(menuEntries(true), QStringLiteral("截取,OSD截取开关,删除"));

    // The texts whose source is English read Chinese too.
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    QCOMPARE(pictureDialogTexts(desk),
             (QStringList { QStringLiteral("打开文件"),
                            QStringLiteral("图片 (*.png *.bmp *.jpg *.jpeg)") }));
    QCOMPARE(LayerDesk::tr("OK"), QStringLiteral("确定"));

    // Qt's own dialogs and buttons speak Chinese beside the program's texts.
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    QFileDialog files(&desk);
    // Qt's own dialog is built from widgets that shownTexts() can walk; a native one would offer
    // no such children. Neither this dialog nor the colour dialog needs to be shown for that.
    files.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList fileLabels = shownTexts(&files);
    QVERIFY2(chineseTexts(&files).size() >= 3, qPrintable(fileLabels.join(QLatin1Char('|'))));
    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    QVERIFY2(!chineseTexts(&colours).isEmpty(),
             qPrintable(shownTexts(&colours).join(QLatin1Char('|'))));
}

void ProgramLanguageTest::importReasonsFollowTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("reason");
    QTest::newRow("Chinese") << int(ProgramLanguage::Chinese) << QStringLiteral("文件为空");
    QTest::newRow("English") << int(ProgramLanguage::English) << QStringLiteral("the file is empty");
}

// The project file library's reason for refusing a file reads in the box's language.
void ProgramLanguageTest::importReasonsFollowTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, reason);
    QVERIFY(ProgramLanguage::install(*qApp, ProgramLanguage::Language(language)));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Opening the file for writing and closing it at once leaves a file of zero bytes, which is
    // what the import has to refuse.
    const QString empty = dir.filePath(QStringLiteral("empty.pic"));
    QFile file(empty);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    QString shown;
    // Two modal windows follow each other: the file dialog, then the box with the reason. The
    // inner driver is set up from the callback, so that it waits for the box and not for the file
    // dialog.
    ModalDriver::chooseFileInModal(empty, [&shown]() {
        ModalDriver::clickInModal(QStringLiteral("okButton"), &shown);
    });
    QTest::mouseClick(LayerDeskTestAccess(desk).importButton(), Qt::LeftButton);
    // Keeps the event loop running until the box has been read, in case it appears only after the
    // click has returned.
    QTRY_VERIFY(!shown.isEmpty());
    // The box may say more than the reason, so it is enough that the reason is part of it.
    QVERIFY2(shown.contains(reason), qPrintable(shown));
}

// Written out instead of QTEST_MAIN because the probe must be caught before Qt Test parses the
// arguments, which would reject the unknown option. The probe gets by with a QCoreApplication, so
// the child needs no display.
int main(int argc, char *argv[])
{
    if (argc >= 2 && qstrcmp(argv[1], kProbe) == 0) {
        QCoreApplication app(argc, argv);
        const ProgramLanguage::Language language
            = ProgramLanguage::forThisUser(QCoreApplication::arguments());
        // This line is all that the parent compares, after trimming the line break: "zh_CN" or
        // "en".
        std::printf("%s\n", qPrintable(ProgramLanguage::localeName(language)));
        return 0;
    }
    QApplication app(argc, argv);
    ProgramLanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programlanguage.moc"
