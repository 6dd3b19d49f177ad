#pragma once

// Shared helpers of the project exchange tests: pictures that show any mix-up, message boxes
// and file dialogs answered as a user would, projects written by the library, and the
// listed fields of a record kept apart from it.

#include "layerdesktestaccess.h"
#include "modaldriver.h"

#include "exchange/layerrecords.h"
#include "exchange/projectexchange.h"

#include "control.h"
#include "datamode.h"
#include "sourcedata.h"
#include "videocontrolosd.h"

#include <QAction>
#include <QDebug>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace ProjectFixtures {

// Opaque pixels that all differ, so that a shift or a mix-up shows; noise when asked, so that
// the packed bytes do not compress.
inline QImage patternImage(const QSize &size, int seed, bool noise = false)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator rng { quint32(seed) };
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            line[x] = noise
                ? (rng.generate() | 0xff000000u)
                : qRgb((x * 5 + seed) & 0xff, (y * 7 + seed) & 0xff, (x + y + seed) & 0xff);
        }
    }
    return image;
}

inline QImage asRgb32(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A message box of the widget kit as the user saw it.
struct Box {
    QString title;
    QString text;
    QString button;
};

// Answers every message box of the widget kit that appears while it lives: notes what it
// showed and presses its "OK" button.
class MessageBoxes {
public:
    MessageBoxes()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this]() { answer(); });
        timer.start();
    }
    QList<Box> seen;
    // When set, a question box is answered "是" and noted in questions instead of seen.
    bool answerQuestionsYes = false;
    QStringList questions;

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->objectName() != QLatin1String("CustomMegBox"))
            return;
        Box box;
        box.title = modal->windowTitle();
        if (auto *label = modal->findChild<QLabel *>(QStringLiteral("textLabel")))
            box.text = label->text();
        auto *yes = modal->findChild<QAbstractButton *>(QStringLiteral("yesButton"));
        if (answerQuestionsYes && yes) {
            questions << box.text;
            QTest::mouseClick(yes, Qt::LeftButton);
            return;
        }
        auto *ok = modal->findChild<QAbstractButton *>(QStringLiteral("okButton"));
        box.button = ok ? ok->text() : QString();
        seen << box;
        if (ok)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            modal->close();
    }

    QTimer timer;
};

// Puts text into the file name field of the next file dialog, at once as a paste does (typed
// letter by letter it races with the dialog's completion, which rewrites the field while the
// folder is being read), and presses accept (Open or Save); check sees the dialog first. The
// question whether to replace an existing file is answered with Yes when replace is set; any
// other question closes the dialog, so that the code under test returns and the checks fail.
inline void answerFileDialog(const QString &text, QDialogButtonBox::StandardButton accept,
                             std::function<void(QFileDialog *)> check = {}, bool replace = false)
{
    ModalDriver::whenModal([=](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (dialog && check)
            check(dialog);
        if (auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
            edit->setFocus();
            edit->selectAll();
            edit->insert(text);
            // A dialog opened in the folder of files written just now lists them only once
            // its folder has been read; until then Open stays disabled for their names, or the
            // dialog selects only the names it lists already. The names are typed again until
            // the dialog takes all of them, as a user would.
            auto *box = dialog ? dialog->findChild<QDialogButtonBox *>() : nullptr;
            QAbstractButton *open = box ? box->button(accept) : nullptr;
            const int typed
                = text.startsWith(QLatin1Char('"')) ? text.count(QLatin1Char('"')) / 2 : 1;
            auto taken
                = [&]() { return open->isEnabled() && dialog->selectedFiles().size() == typed; };
            const bool waited = accept != QDialogButtonBox::Open || !open
                || QTest::qWaitFor(
                                    [&]() {
                                        if (taken())
                                            return true;
                                        edit->selectAll();
                                        edit->insert(text);
                                        return taken();
                                    },
                                    3000);
            if (!waited)
                qWarning() << "the file dialog did not take" << text;
        }
        QPointer<QWidget> fileDialog(modal);
        ModalDriver::whenModal(
            [replace, fileDialog](QWidget *question) {
                auto *box = qobject_cast<QMessageBox *>(question);
                if (!box)
                    return;
                if (replace) {
                    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
                    return;
                }
                qWarning() << "unexpected question:" << box->text();
                box->close();
                if (fileDialog)
                    fileDialog->close();
            },
            3000, modal);
        ModalDriver::pressFileDialogButton(modal, accept);
    });
}

// Presses "导出" and saves to path in the dialog.
inline void exportTo(const LayerDeskTestAccess &access, const QString &path,
                     std::function<void(QFileDialog *)> check = {}, bool replace = false)
{
    answerFileDialog(path, QDialogButtonBox::Save, check, replace);
    QTest::mouseClick(access.exportButton(), Qt::LeftButton);
}

// Presses "导入" and opens the files, several as a quoted list.
inline void importFiles(const LayerDeskTestAccess &access, const QStringList &paths,
                        std::function<void(QFileDialog *)> check = {})
{
    QString text = paths.value(0);
    if (paths.size() > 1)
        text = QLatin1Char('"') + paths.join(QStringLiteral("\" \"")) + QLatin1Char('"');
    // The dialog may open in the folder of the last export, where the first filter hides the
    // other kind of project: the user picks the filter of both kinds before typing.
    const QString bothKinds = QStringLiteral("AllFile (*.pic *.logo)");
    answerFileDialog(text, QDialogButtonBox::Open, [check, bothKinds](QFileDialog *dialog) {
        if (check)
            check(dialog);
        if (dialog->nameFilters().contains(bothKinds))
            dialog->selectNameFilter(bothKinds);
    });
    QTest::mouseClick(access.importButton(), Qt::LeftButton);
}

inline bool chooseMenuEntry(OSDItem *item, const QString &text)
{
    std::unique_ptr<QMenu> menu(item->buildContextMenu());
    for (QAction *action : menu->actions()) {
        if (action->text() == text) {
            action->trigger();
            return true;
        }
    }
    return false;
}

OSDItem *onlyItem(const LayerDeskTestAccess &access, int tab)
{
    const QList<OSDItem *> items = access.items(tab);
    return items.size() == 1 ? items.first() : nullptr;
}

inline QStringList titles(const LayerDeskTestAccess &access)
{
    QStringList list;
    for (int i = 0; i < access.tabs()->count(); ++i)
        list << access.tabs()->tabText(i);
    return list;
}

// Writes a project of picture layers (sizes and seeds given) through the library, as an
// earlier session of the program would have.
inline bool saveProject(const QString &path, const QList<QSize> &sizes, int seed)
{
    QList<VideoControlOSD *> records;
    QList<SourceData *> sources;
    for (int i = 0; i < sizes.size(); ++i) {
        records << LayerRecords::newPictureRecord(patternImage(sizes.at(i), seed + i), false);
        sources << nullptr;
    }
    DataMode *model = DataMode::getInstance();
    model->setOSDInfos(records);
    model->setSourcedatList(sources);
    const bool saved = ProjectExchange::save(path).saved;
    model->clearDataModel();
    qDeleteAll(records);
    return saved;
}

// A record's listed fields, kept apart from the record, which goes with its layer.
struct RecordFields {
    QPoint location;
    QSize size;
    QByteArray image;
    int completionImageWidth = 0;
    int fileLength = 0;
    bool available = false;
    bool canEnableCut = false;
    bool enableCutImage = false;
    QRect cutImageSize;
    int red = 0;
    int green = 0;
    int blue = 0;
    QColor selectColor;
    bool isSelectColor = false;
};

inline RecordFields fieldsOf(const VideoControlOSD *record)
{
    RecordFields f;
    f.location = record->location();
    f.size = record->size();
    f.image = LayerRecords::packedBytes(record);
    f.completionImageWidth = record->completionImageWidth();
    f.fileLength = record->OSDFileLength();
    f.available = record->IsAvailable();
    f.canEnableCut = record->IsCanEnableCut();
    f.enableCutImage = record->IsEnableCutImage();
    f.cutImageSize = record->CutImageSize();
    f.red = record->red();
    f.green = record->green();
    f.blue = record->blue();
    f.selectColor = record->selectColor();
    f.isSelectColor = record->IsSelectColor();
    return f;
}

inline void compareRecord(const VideoControlOSD *loaded, const RecordFields &saved)
{
    QVERIFY(loaded);
    QCOMPARE(loaded->location(), saved.location);
    QCOMPARE(loaded->size(), saved.size);
    QCOMPARE(LayerRecords::packedBytes(loaded), saved.image);
    QCOMPARE(loaded->completionImageWidth(), saved.completionImageWidth);
    QCOMPARE(loaded->OSDFileLength(), saved.fileLength);
    QCOMPARE(loaded->IsAvailable(), saved.available);
    QCOMPARE(loaded->IsCanEnableCut(), saved.canEnableCut);
    QCOMPARE(loaded->IsEnableCutImage(), saved.enableCutImage);
    QCOMPARE(loaded->CutImageSize(), saved.cutImageSize);
    QCOMPARE(loaded->red(), saved.red);
    QCOMPARE(loaded->green(), saved.green);
    QCOMPARE(loaded->blue(), saved.blue);
    QCOMPARE(loaded->selectColor(), saved.selectColor);
    QCOMPARE(loaded->IsSelectColor(), saved.isSelectColor);
}

} // namespace ProjectFixtures
