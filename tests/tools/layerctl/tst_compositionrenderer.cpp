// The composition renderer without a window: order, location, crop, keyed transparency and
// the background.
#include "canvas/compositionrenderer.h"

#include <QTest>

namespace {

// Checks composed frames pixel by pixel, using small pictures whose colours show which layer or
// which part of a picture reached the frame. Data rows build layers from flat() and layerOf(), and
// pixels() renders them onto a 64 x 48 frame and looks at one point. The other tests call the
// static functions directly: one for the exactness of the key colour, one to compare an image made
// in 16 x 16 parts with the same image made whole.
QImage flat(const QSize &size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Crop and key keep the struct's defaults; a case switches on what it needs.
CompositionRenderer::Layer layerOf(const QImage &image, const QPoint &at)
{
    CompositionRenderer::Layer layer;
    layer.image = image;
    layer.location = at;
    return layer;
}

} // namespace

// Lets QVariant carry a list of layers, which the data column and QFETCH need; it has to stand at
// global scope, ahead of their use.
Q_DECLARE_METATYPE(CompositionRenderer::Layer)

class CompositionRendererTest : public QObject {
    Q_OBJECT

private slots:
    void pixels_data();
    void pixels();
    void keyedTransparentOnlyFill();
    void deviceImageInParts_data();
    void deviceImageInParts();
};

void CompositionRendererTest::pixels_data()
{
    QTest::addColumn<QList<CompositionRenderer::Layer>>("layers");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("expected");

    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb back = qRgb(1, 2, 3);
    // This layer covers 5 to 14 in both directions and the next one 8 to 11, so (9, 9) lies in
    // both, (6, 6) only in the lower, and (4, 5) one column left of it.
    const auto under = layerOf(flat(QSize(10, 10), red), QPoint(5, 5));
    const auto over = layerOf(flat(QSize(4, 4), blue), QPoint(8, 8));
    QTest::newRow("later layer on top")
        << QList<CompositionRenderer::Layer> { under, over } << QPoint(9, 9) << blue;
    QTest::newRow("first layer below")
        << QList<CompositionRenderer::Layer> { under, over } << QPoint(6, 6) << red;
    QTest::newRow("outside every layer")
        << QList<CompositionRenderer::Layer> { under } << QPoint(4, 5) << back;

    // A crop of 2 x 2 at (3, 3) shows from the layer's location; the rest is gone.
    QImage pattern = flat(QSize(10, 10), red);
    // The single blue pixel marks the crop's corner. It must appear at (20, 20); a crop that hid
    // the rest without moving it would show it at (23, 23).
    pattern.setPixel(3, 3, blue);
    auto cropped = layerOf(pattern, QPoint(20, 20));
    cropped.cutEnabled = true;
    cropped.cutRect = QRect(3, 3, 2, 2);
    QTest::newRow("crop at location")
        << QList<CompositionRenderer::Layer> { cropped } << QPoint(20, 20) << blue;
    // Two columns from x = 20 are 20 and 21, so 22 is already background.
    QTest::newRow("crop ends") << QList<CompositionRenderer::Layer> { cropped } << QPoint(22, 20)
                               << back;
    // The crop rectangle stays set but must be ignored, which puts picture pixel (3, 3) back at 20
    // + 3 = 23.
    auto switchedOff = cropped;
    switchedOff.cutEnabled = false;
    QTest::newRow("switch off shows all")
        << QList<CompositionRenderer::Layer> { switchedOff } << QPoint(23, 23) << blue;

    auto keyed = layerOf(flat(QSize(6, 6), qRgb(0, 255, 0)), QPoint(30, 30));
    keyed.keyed = true;
    keyed.fill = QColor(0, 255, 0);
    QTest::newRow("keyed fill shows what is below")
        << QList<CompositionRenderer::Layer> { layerOf(flat(QSize(50, 50), red), QPoint(0, 0)),
                                               keyed }
        << QPoint(31, 31) << red;
    // Same picture and fill colour with the key off, so the green itself must be drawn.
    auto notKeyed = keyed;
    notKeyed.keyed = false;
    QTest::newRow("fill of a layer not keyed stays")
        << QList<CompositionRenderer::Layer> { notKeyed } << QPoint(31, 31) << qRgb(0, 255, 0);
}

void CompositionRendererTest::pixels()
{
    QFETCH(QList<CompositionRenderer::Layer>, layers);
    QFETCH(QPoint, at);
    QFETCH(QRgb, expected);
    CompositionRenderer renderer;
    renderer.setFrameSize(QSize(64, 48));
    // The same colour as "back" in the data rows; change both together.
    renderer.setBackground(QColor(1, 2, 3));
    const QImage frame = renderer.render(layers);
    QCOMPARE(frame.size(), QSize(64, 48));
    QCOMPARE(frame.pixel(at), expected);
}

void CompositionRendererTest::keyedTransparentOnlyFill()
{
    QImage image = flat(QSize(3, 1), qRgb(10, 20, 30));
    // One step of blue away from the fill, to show that the key matches exactly and not by
    // nearness.
    image.setPixel(1, 0, qRgb(10, 20, 31));
    const QImage out = CompositionRenderer::keyedTransparent(image, QColor(10, 20, 30));
    QCOMPARE(qAlpha(out.pixel(0, 0)), 0);
    QCOMPARE(out.pixel(1, 0), qRgb(10, 20, 31));
    QCOMPARE(qAlpha(out.pixel(2, 0)), 0);
    // No fill colour: nothing is keyed.
    QCOMPARE(qAlpha(CompositionRenderer::keyedTransparent(image, QColor()).pixel(0, 0)), 255);
}

void CompositionRendererTest::deviceImageInParts_data()
{
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QImage::Format>("into");
    QTest::newRow("keyed, cropped")
        << true << true << QImage::Format_RGB32 << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("keyed, whole") << true << false << QImage::Format_RGB32 << QImage::Format_ARGB32;
    QTest::newRow("unkeyed, cropped")
        << false << true << QImage::Format_RGB32 << QImage::Format_ARGB32;
    QTest::newRow("keyed, 24-bit picture")
        << true << true << QImage::Format_RGB888 << QImage::Format_ARGB32;
}

// Made part by part (parts reaching past the edges too), the device image is the same as
// made whole.
void CompositionRendererTest::deviceImageInParts()
{
    QFETCH(bool, keyed);
    QFETCH(bool, cut);
    QFETCH(QImage::Format, format);
    QFETCH(QImage::Format, into);
    // Every third diagonal has the key colour. The other pixels have blue 77 and so never match
    // it, and 69 * 3 = 207 and 49 * 5 = 245 stay within a byte.
    QImage image(QSize(70, 50), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(0, 255, 0) : qRgb(x * 3, y * 5, 77));
    }
    CompositionRenderer::Layer layer = layerOf(image.convertToFormat(format), QPoint(0, 0));
    layer.keyed = keyed;
    layer.fill = QColor(0, 255, 0);
    layer.cutEnabled = cut;
    layer.cutRect = QRect(5, 7, 60, 80); // beyond the picture at the bottom: bounded
    const QImage whole
        = CompositionRenderer::deviceImage(layer).convertToFormat(QImage::Format_ARGB32);
    // Cropped, rows 7 to 49 remain, which gives 60 x 43; uncropped it is the full 70 x 50.
    QCOMPARE(CompositionRenderer::shownRect(layer).size(), whole.size());
    QImage parts(whole.size(), into);
    // A pixel that no part writes keeps this colour and breaks the final comparison.
    parts.fill(qRgba(1, 2, 3, 4));
    // Starting at -8 makes the first parts straddle the top and left edges, and the last ones pass
    // the bottom and right: for a width of 70 they begin at 56 and reach 71.
    for (int y = -8; y < whole.height(); y += 16) {
        for (int x = -8; x < whole.width(); x += 16)
            CompositionRenderer::deviceImageInto(layer, QRect(x, y, 16, 16), parts);
    }
    // Both sides are brought to one format first, since images of different formats do not compare
    // equal.
    QCOMPARE(parts.convertToFormat(QImage::Format_ARGB32), whole);
}

QTEST_MAIN(CompositionRendererTest)
#include "tst_compositionrenderer.moc"
