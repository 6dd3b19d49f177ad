// Work and key in a real X window (run under Xvfb on the xcb platform), with xdotool's pointer
// and keys as a user's: a picture keyed with "扣色启用" off, the box ticked and the project
// exported carries the key; then a change, and "导入" over it asks first, and "否" keeps it.
#include "projectfixtures.h"
#include "xdotoolsteps.h"

#include "resources/resources.h"

#include "checkboxex.h"

#include <QGraphicsView>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QUndoStack>

#include "undo/undohistory.h"

using namespace ProjectFixtures;

using namespace XdotoolSteps;

class KeepWorkX11Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tickedKeyIsExportedAndImportAsks();

private:
    // Clicks button, types path into the file dialog that opens and presses Return.
    static void chooseFileWithKeys(QWidget *button, const QString &path);
    // A click on the layer's pixel, then the pointer's next move beside it: the pick.
    static void pickWithPointer(LayerDeskTestAccess &access, const QPoint &pixel);

    QTemporaryDir dir;
};

void KeepWorkX11Test::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X display (the xcb platform)");
    QVERIFY(dir.isValid());
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    initLayerdeskResources();
}

void KeepWorkX11Test::chooseFileWithKeys(QWidget *button, const QString &path)
{
    bool typed = false;
    ModalDriver::whenModal([&typed, path](QWidget *dialog) {
        dialog->activateWindow();
        QTRY_VERIFY(dialog->isActiveWindow());
        typed = typeAndReturn(path);
    });
    QVERIFY(clickOn(button));
    QTRY_VERIFY_WITH_TIMEOUT(typed, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
}

void KeepWorkX11Test::pickWithPointer(LayerDeskTestAccess &access, const QPoint &pixel)
{
    QGraphicsView *view = access.currentView();
    const QPoint at = view->viewport()->mapToGlobal(view->mapFromScene(QPointF(pixel)));
    const QColor before = access.keyRangeMin();
    QVERIFY(pointerTo(at));
    QVERIFY(buttonAt(at));
    QTRY_VERIFY(access.colorPickArmed() || access.keyRangeMin() != before);
    QVERIFY(pointerTo(at + QPoint(1, 0)));
    QTRY_VERIFY(!access.colorPickArmed());
}

void KeepWorkX11Test::tickedKeyIsExportedAndImportAsks()
{
    // Blue on the left, red on the right.
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(40, 100, 180));
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 60; x < image.width(); ++x)
            line[x] = qRgb(220, 30, 30);
    }
    const QString picture = dir.filePath(QStringLiteral("halves.png"));
    QVERIFY(image.save(picture));
    const QString project = dir.filePath(QStringLiteral("keyed.pic"));

    LayerDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    desk.activateWindow();
    QTRY_VERIFY(desk.isActiveWindow());
    LayerDeskTestAccess access(desk);

    chooseFileWithKeys(access.pictureButton(), picture);
    OSDItem *item = onlyItem(access, 0);
    QVERIFY(item);
    QVERIFY(!access.keyEnableCheck()->isChecked());
    pickWithPointer(access, QPoint(10, 10));
    QCOMPARE(access.keyRangeMin(), QColor(40, 100, 180));
    QVERIFY(!item->osdRecord()->IsSelectColor());

    QVERIFY(clickOn(access.keyEnableCheck()));
    QTRY_VERIFY(access.keyEnableCheck()->isChecked());
    chooseFileWithKeys(access.exportButton(), project);
    QTRY_VERIFY(QFile::exists(project));
    QVERIFY(!access.compositionChanged());

    // What the file holds, read back by the project library.
    DataMode *model = DataMode::getInstance();
    const QList<VideoControlOSD *> kept = model->getOSDInfos();
    const QList<SourceData *> keptSources = model->getSourcedatList();
    model->clearDataModel();
    QVERIFY(Control::getInstance()->loadOSDfile(project));
    QCOMPARE(model->getOSDInfos().size(), 1);
    const VideoControlOSD *saved = model->getOSDInfos().first();
    QVERIFY(saved->IsSelectColor());
    QCOMPARE(saved->selectColor().rgb(), QColor(0, 0, 0).rgb());
    qDeleteAll(model->getOSDInfos());
    model->setOSDInfos(kept);
    model->setSourcedatList(keptSources);

    // A change after the export, then "导入" of the project: the question comes first, and "否"
    // (which has the focus) keeps the layer and its history.
    pickWithPointer(access, QPoint(90, 10));
    QCOMPARE(access.keyRangeMin(), QColor(220, 30, 30));
    QVERIFY(access.compositionChanged());
    const int steps = access.history()->stack()->count();
    QString question;
    bool noHadFocus = false;
    bool answered = false;
    ModalDriver::whenModal([&](QWidget *dialog) {
        dialog->activateWindow();
        QTRY_VERIFY(dialog->isActiveWindow());
        typeAndReturn(project);
        ModalDriver::whenModal(
            [&](QWidget *box) {
                if (auto *label = box->findChild<QLabel *>(QStringLiteral("textLabel")))
                    question = label->text();
                auto *no = box->findChild<QAbstractButton *>(QStringLiteral("noButton"));
                box->activateWindow();
                QTRY_VERIFY(box->isActiveWindow());
                noHadFocus = no && QApplication::focusWidget() == no;
                answered = no && clickOn(no);
            },
            10000, dialog);
    });
    QVERIFY(clickOn(access.importButton()));
    QTRY_VERIFY_WITH_TIMEOUT(answered, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    QVERIFY2(question.contains(QStringLiteral("是否不导出直接导入")), qPrintable(question));
    QVERIFY(noHadFocus);
    QCOMPARE(titles(access), QStringList({ "OSD1" }));
    QCOMPARE(onlyItem(access, 0), item);
    QCOMPARE(access.keyRangeMin(), QColor(220, 30, 30));
    QVERIFY(access.compositionChanged());
    QCOMPARE(access.history()->stack()->count(), steps);
    QVERIFY(access.history()->stack()->canUndo());
}

QTEST_MAIN(KeepWorkX11Test)
#include "tst_keepworkx11.moc"
