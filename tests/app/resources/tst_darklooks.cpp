// Context menus and Qt's own message boxes (the file dialog's overwrite question) wear the
// program's dark colours once the application's style sheet is applied.
#include "resources/resources.h"

#include "canvas/osditem.h"
#include "modaldriver.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// True when the widget's background, sampled at a few points away from texts, is dark.
bool looksDark(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    if (image.isNull())
        return false;
    const QPoint samples[] = { { 3, 3 }, { image.width() - 4, 3 }, { 3, image.height() - 4 } };
    for (const QPoint &point : samples) {
        if (qGray(image.pixel(point)) > 100)
            return false;
    }
    return true;
}

} // namespace

class DarkLooksTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void contextMenuIsDark();
    void overwriteQuestionIsDark();
};

void DarkLooksTest::initTestCase()
{
    initLayerdeskResources();
    QVERIFY(applyApplicationStyleSheet(*qApp));
}

void DarkLooksTest::contextMenuIsDark()
{
    OSDItem item;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    item.setLayerImage(image, true);
    const std::unique_ptr<QMenu> menu(item.buildContextMenu());
    menu->popup(QPoint(50, 50));
    QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
    QVERIFY(looksDark(menu.get()));
}

// Saving over an existing file in Qt's file dialog asks Qt's own question: dark as well.
void DarkLooksTest::overwriteQuestionIsDark()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("project.pic"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QFileDialog dialog(nullptr, QStringLiteral("Save"), dir.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    bool asked = false;
    bool dark = false;
    ModalDriver::whenModal([&](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            modal->close();
            return;
        }
        edit->setText(existing);
        // The question is modal over the file dialog: answer it "No", then leave the dialog.
        ModalDriver::whenModal(
            [&](QWidget *question) {
                asked = qobject_cast<QMessageBox *>(question) != nullptr;
                dark = looksDark(question);
                if (auto *box = qobject_cast<QMessageBox *>(question))
                    QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
                else
                    question->close();
                ModalDriver::pressFileDialogButton(modal, QDialogButtonBox::Cancel);
            },
            5000, modal);
        ModalDriver::pressFileDialogButton(modal, QDialogButtonBox::Save);
    });
    dialog.exec();
    QVERIFY(asked);
    QVERIFY(dark);
}

QTEST_MAIN(DarkLooksTest)
#include "tst_darklooks.moc"
