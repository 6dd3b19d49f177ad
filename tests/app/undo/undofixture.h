#pragma once

// A window driven as a user drives it, and a record of everything an undo must put back:
// the tabs, every canvas as rendered, every layer's images, record and source, the unkeyed
// images and the colour-key panel.

#include "layerdesktestaccess.h"
#include "modaldriver.h"

#include "colourkey/doubleslider.h"
#include "colourkey/doubleslidergeometry.h"
#include "crop/osdimagecutdll.h"
#include "undo/undohistory.h"

#include "checkboxex.h"
#include "labelex.h"
#include "pushbuttonex.h"
#include "sourcedata.h"
#include "spinboxex.h"
#include "videocontrolosd.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QColorDialog>
#include <QDataStream>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace UndoFixture {

// Everything of the window that a step changes, by value.
struct Shot {
    QStringList titles;
    int current = -1;
    QString numbers;
    QList<QImage> canvases;
    QList<QByteArray> layers;
    QList<int> unkeyedTabs;
    QList<QImage> unkeyed;
    QStringList panel;
};

inline QImage rendered(QGraphicsView *view)
{
    QGraphicsScene *scene = view ? view->scene() : nullptr;
    if (!scene || scene->items().isEmpty())
        return QImage();
    const QRectF area = scene->itemsBoundingRect();
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    scene->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    return image;
}

// A layer's images, switch, position, record fields and source as bytes.
inline QByteArray layerBytes(const OSDItem *item)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << item->loadedImage() << item->currentImage() << item->cutImage()
        << item->pixmap().toImage() << item->isCutEnabled() << item->isPicture() << item->pos();
    if (const VideoControlOSD *r = item->osdRecord()) {
        out << r->location() << r->size() << r->image() << (r->PImageValue() != nullptr)
            << (r->PImageValue() ? *r->PImageValue() : QImage()) << r->completionImageWidth()
            << r->OSDFileLength() << r->IsAvailable() << r->IsCanEnableCut()
            << r->IsEnableCutImage() << r->CutImageSize() << r->red() << r->green() << r->blue()
            << r->selectColor() << r->IsSelectColor();
    }
    if (const SourceData *s = item->sourceData())
        out << s->getContent() << s->getTextFont() << s->getTextColor();
    return bytes;
}

inline Shot shot(const LayerDeskTestAccess &access)
{
    Shot s;
    for (int i = 0; i < access.tabs()->count(); ++i) {
        s.titles << access.tabs()->tabText(i);
        s.canvases << rendered(access.view(i));
        for (const OSDItem *item : access.items(i))
            s.layers << layerBytes(item);
    }
    s.current = access.tabs()->currentIndex();
    s.numbers = QString::fromStdString(access.usedNumbers().to_string());
    for (auto it = access.unkeyedImages().cbegin(); it != access.unkeyedImages().cend(); ++it) {
        s.unkeyedTabs << it.key();
        s.unkeyed << it.value();
    }
    s.panel << access.keyRangeMin().name() << access.keyRangeMax().name()
            << access.fillColor().name() << access.currentColorText()->text()
            << access.currentColorSwatch()->styleSheet() << access.fillSwatch()->styleSheet()
            << QString::number(access.keyEnableCheck()->isChecked())
            << access.keyedCountText()->text();
    for (int c = 0; c < 3; ++c) {
        s.panel << QString::number(access.slider(c)->minValue())
                << QString::number(access.slider(c)->maxValue()) << access.minLabel(c)->text()
                << access.maxLabel(c)->text();
    }
    return s;
}

inline void compareShots(const Shot &actual, const Shot &expected)
{
    QCOMPARE(actual.titles, expected.titles);
    QCOMPARE(actual.current, expected.current);
    QCOMPARE(actual.numbers, expected.numbers);
    QCOMPARE(actual.canvases.size(), expected.canvases.size());
    for (int i = 0; i < actual.canvases.size(); ++i) {
        const QImage &a = actual.canvases.at(i);
        const QImage &e = expected.canvases.at(i);
        QCOMPARE(a.size(), e.size());
        QVERIFY2(a == e, qPrintable(QStringLiteral("canvas %1 differs").arg(i)));
    }
    QCOMPARE(actual.layers.size(), expected.layers.size());
    for (int i = 0; i < actual.layers.size(); ++i)
        QVERIFY2(actual.layers.at(i) == expected.layers.at(i), "layer differs");
    QCOMPARE(actual.unkeyedTabs, expected.unkeyedTabs);
    QCOMPARE(actual.unkeyed, expected.unkeyed);
    QCOMPARE(actual.panel, expected.panel);
}

// A picture with distinct colours, saved as PNG.
inline QString writePicture(const QString &path, const QSize &size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 5 + seed) & 0xff, (y * 7 + seed) & 0xff, seed & 0xff));
    }
    return image.save(path, "PNG") ? path : QString();
}

// The user's side of the window.
class User {
public:
    explicit User(LayerDeskTestAccess &access)
        : access(access)
    {
    }

    void show()
    {
        access.desk().show();
        access.desk().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&access.desk()));
    }

    // "图片" and the file chosen in its dialog.
    void loadPicture(const QString &path)
    {
        ModalDriver::chooseFileInModal(path);
        QTest::mouseClick(access.pictureButton(), Qt::LeftButton);
    }

    // A text as the editor sends it.
    void sendText(const QString &text)
    {
        QImage image(48, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter(&image).drawText(image.rect(), text);
        QMetaObject::invokeMethod(&access.desk(), "on_exportTextImage", Q_ARG(QImage *, &image),
                                  Q_ARG(QColor, QColor(Qt::black)), Q_ARG(QFont, QFont()),
                                  Q_ARG(QString, text));
    }

    OSDItem *layer() const { return access.items(access.tabs()->currentIndex()).value(0); }

    QPoint handleCentre(int channel, bool upper) const
    {
        DoubleSlider *slider = access.slider(channel);
        const int w = slider->width();
        const int x = upper ? DoubleSliderGeometry::upperHandleX(slider->maxValue(), 0, 255, w)
                            : DoubleSliderGeometry::lowerHandleX(slider->minValue(), 0, 255, w);
        return QPoint(x + DoubleSliderGeometry::HandleWidth / 2,
                      (DoubleSliderGeometry::HandleTop + DoubleSliderGeometry::HandleBottom) / 2);
    }

    // Drags a handle to the values given, one mouse move each.
    void dragHandle(int channel, bool upper, const QList<int> &values)
    {
        DoubleSlider *slider = access.slider(channel);
        slider->repaint();
        const QPoint start = handleCentre(channel, upper);
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, start);
        QPoint at = start;
        for (int value : values) {
            at = QPoint(DoubleSliderGeometry::valueToPixel(value, 0, 255, slider->width()) + 1,
                        start.y());
            QMouseEvent move(QEvent::MouseMove, at, slider->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(slider, &move);
        }
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at);
    }

    // Clicks a handle, then presses an arrow key count times.
    void arrowKeys(int channel, bool upper, Qt::Key key, int count)
    {
        DoubleSlider *slider = access.slider(channel);
        slider->repaint();
        QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, handleCentre(channel, upper));
        for (int i = 0; i < count; ++i)
            QTest::keyClick(slider, key);
    }

    // A click on the canvas at a picture pixel, then the pointer moving there.
    void pickAt(const QPoint &pixel)
    {
        QGraphicsView *view = access.currentView();
        QWidget *viewport = view->viewport();
        const QPoint at = view->mapFromScene(QPointF(pixel) + QPointF(0.5, 0.5));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }

    void chooseFillColour(const QColor &colour)
    {
        ModalDriver::whenModal([colour](QWidget *modal) {
            auto *dialog = qobject_cast<QColorDialog *>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            dialog->setCurrentColor(colour);
            dialog->accept();
        });
        QTest::mouseClick(access.fillSwatch(), Qt::LeftButton);
    }

    // A click on "扣色启用".
    void toggleKeyEnable() { QTest::mouseClick(access.keyEnableCheck(), Qt::LeftButton); }

    void resetKey()
    {
        ModalDriver::clickInModal(QStringLiteral("okButton"));
        QTest::mouseClick(access.resetButton(), Qt::LeftButton);
    }

    // "截取" and OK in the crop dialog with its first selection, or that selection with the
    // width typed when one is given.
    void crop(int width = 0)
    {
        layer()->slot_osdCutout();
        OSDImageCutDLL *dialog = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<OSDImageCutDLL *>(w); found && found->isVisible())
                dialog = found;
        }
        QVERIFY(dialog);
        if (width > 0) {
            auto *field = dialog->findChild<QSpinBox *>(QStringLiteral("spinBox_contrast_W"));
            QVERIFY(field);
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, QString::number(width));
            QTest::keyClick(field, Qt::Key_Return);
        }
        QTest::mouseClick(dialog->findChild<QAbstractButton *>("pushButton_ok"), Qt::LeftButton);
    }

    // A layer menu entry by its text.
    void chooseFromMenu(const QString &entry)
    {
        const std::unique_ptr<QMenu> menu(layer()->buildContextMenu());
        for (QAction *action : menu->actions()) {
            if (action->text() == entry)
                action->trigger();
        }
        qDeleteAll(menu->actions());
    }

    // The close button of a tab, answering its question with "是".
    void closeTab(int index)
    {
        ModalDriver::clickInModal(QStringLiteral("yesButton"));
        QAbstractButton *button = access.tabs()->closeButton(index);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // "删除全部" from the tab bar's menu, answering its question with "是".
    void removeAllTabs()
    {
        ModalDriver::clickInModal(QStringLiteral("yesButton"));
        access.tabs()->tabBarMenu()->actions().first()->trigger();
    }

    // A number typed into the layer's X field.
    void typeX(int value)
    {
        activate();
        SpinBoxEx *spin = access.positionXSpin();
        QTest::mouseClick(spin, Qt::LeftButton);
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(value));
        QTest::keyClick(spin, Qt::Key_Return);
    }

    // The keys, pressed on the canvas.
    void undo() { pressOnCanvas(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { pressOnCanvas(Qt::Key_Y, Qt::ControlModifier); }
    void redoShiftZ() { pressOnCanvas(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

    // Back in the window, as a user clicks it after a dialog. The offscreen platform
    // activates every window it shows, the colour read-out's too (which X does not).
    void activate()
    {
        if (QApplication::activeWindow() != &access.desk()) {
            access.desk().activateWindow();
            QApplication::setActiveWindow(&access.desk());
            QTRY_COMPARE(QApplication::activeWindow(), &access.desk());
        }
    }

    void pressOnCanvas(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        activate();
        QGraphicsView *view = access.currentView();
        view->setFocus();
        QTest::keyClick(view, key, modifiers);
    }

private:
    LayerDeskTestAccess &access;
};

// The three pictures the history tests load, written into a folder of the test's own, and
// the composition they start from: picture A cropped by a dragged handle in the first tab,
// picture B in a second tab, the first tab current.
class StartingPictures {
protected:
    bool writePictures()
    {
        if (!dir.isValid())
            return false;
        pictureA = writePicture(dir.filePath("a.png"), QSize(160, 120), 10);
        pictureB = writePicture(dir.filePath("b.png"), QSize(90, 70), 120);
        pictureC = writePicture(dir.filePath("c.png"), QSize(50, 40), 200);
        return !pictureA.isEmpty() && !pictureB.isEmpty() && !pictureC.isEmpty();
    }

    void prepare(User &user, LayerDeskTestAccess &access) const
    {
        user.show();
        user.loadPicture(pictureA);
        user.crop();
        user.dragHandle(0, true, { 200, 150 });
        emit access.tabs()->notifyAddTable(0);
        user.loadPicture(pictureB);
        access.tabs()->setCurrentIndex(0);
    }

    QTemporaryDir dir;
    QString pictureA;
    QString pictureB;
    QString pictureC;
};

} // namespace UndoFixture
