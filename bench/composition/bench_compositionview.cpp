// The composition view with 50 full-HD layers (photo-like, all overlapping in the frame; a
// keyed layer has a quarter of its pixels see-through; keyed:1 keys every other layer, keyed:2
// all of them, so that none hides another, keyed:0 none):
// - BM_DragFrame: one step of a drag of a layer, from the pointer's move to the viewport
//   painted, beside its floor, the same step in a plain QGraphicsView (default settings)
//   holding QGraphicsPixmapItems of the same pixmaps at the same zoom; "fps" is the frames a
//   second the drag paints;
// - BM_Open: opening the view (the scene built from the layers' records and the view's first
//   paint; layers many deep are flattened into one picture from their records) beside its floor,
//   the same 50 device images drawn once into a frame; "first_open_ms" is the process's first
//   opening, which also takes its memory from the system.
// - BM_OpenBesideRender: the same opening beside drawing the composition once from the
//   records as the device shows it (CompositionRenderer::render), which makes each keyed
//   layer's see-through pixels as the view must;
// Each is timed in turns with its floor ("floor_ms", "x_floor"; the label names the floor).

#include "canvas/compositionrenderer.h"
#include "composition/compositionhost.h"
#include "composition/compositionscene.h"
#include "composition/compositionview.h"
#include "composition/layershape.h"

#include "floorratio.h"
#include "photolike.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

const int kLayers = 50;
const QSize kLayerSize(1920, 1080);
const QSize kViewport(1280, 720);
const QColor kFill(255, 0, 255);

// keyed: 0 no layer keyed, 1 every other one, 2 all (none then hides another).
QList<CompositionRenderer::Layer> makeLayers(int keyed)
{
    QList<CompositionRenderer::Layer> layers;
    for (int i = 0; i < kLayers; ++i) {
        CompositionRenderer::Layer layer;
        layer.image = photoLike(kLayerSize.width(), kLayerSize.height(), quint32(i + 1));
        if (keyed == 2 || (keyed == 1 && i % 2 == 1)) {
            // A quarter of the pixels in the fill colour: see-through once keyed.
            QPainter painter(&layer.image);
            for (int y = 0; y < kLayerSize.height(); y += 128) {
                for (int x = 0; x < kLayerSize.width(); x += 128)
                    painter.fillRect(x, y, 64, 64, kFill);
            }
            layer.keyed = true;
            layer.fill = kFill;
        }
        layer.location = QPoint((i * 37) % 400, (i * 23) % 300);
        layers.append(layer);
    }
    return layers;
}

// A host that lets every move stand.
class BenchHost : public CompositionHost {
public:
    explicit BenchHost(const QList<CompositionRenderer::Layer> &layers)
        : m_layers(layers)
    {
    }
    QList<CompositionRenderer::Layer> compositionLayers() const override { return m_layers; }
    int currentLayerIndex() const override { return -1; }
    void selectLayer(int) override { }
    void beginLayerMove(int) override { }
    QPoint moveLayer(int, const QPoint &position) override { return position; }
    void endLayerMove(int) override { }
    void nudgeLayerAt(int, const QPoint &) override { }

private:
    QList<CompositionRenderer::Layer> m_layers;
};

// Counts the paints of a viewport, so that a step waits until it is painted.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *viewport) { viewport->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

void waitForPaint(const PaintCounter &counter, int before)
{
    while (counter.count == before)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void showFitted(QGraphicsView *view, const QRectF &frame)
{
    view->setFrameShape(QFrame::NoFrame);
    view->resize(kViewport);
    view->show();
    view->fitInView(frame, Qt::KeepAspectRatio);
    QCoreApplication::processEvents();
}

void sendMove(QWidget *viewport, const QPoint &at)
{
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::AltModifier);
    QApplication::sendEvent(viewport, &move);
}

void BM_DragFrame(benchmark::State &state)
{
    const QList<CompositionRenderer::Layer> layers = makeLayers(int(state.range(0)));
    BenchHost host(layers);
    CompositionScene scene;
    scene.setLayers(layers);
    CompositionView view(&scene, &host);
    showFitted(&view, scene.frameRect());
    PaintCounter viewPaints(view.viewport());

    // The floor: the same pixmaps in a plain view at the same zoom.
    QGraphicsScene plainScene;
    plainScene.setSceneRect(scene.sceneRect());
    QList<QGraphicsPixmapItem *> plainItems;
    for (int i = 0; i < kLayers; ++i) {
        auto *item = plainScene.addPixmap(QPixmap::fromImage(LayerShape::drawnImage(
            CompositionRenderer::deviceImage(LayerShape::recorded(layers.at(i))), true)));
        item->setPos(layers.at(i).location);
        plainItems.append(item);
    }
    QGraphicsView plain(&plainScene);
    showFitted(&plain, scene.frameRect());
    plain.setTransform(view.transform());
    plain.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value());
    plain.verticalScrollBar()->setValue(view.verticalScrollBar()->value());
    PaintCounter plainPaints(plain.viewport());
    QCoreApplication::processEvents();

    // The pointer takes a layer in the middle of the frame and moves it to and fro.
    const int dragged = kLayers / 2;
    const QPoint press = view.mapFromScene(scene.layerRect(dragged).center());
    QMouseEvent down(QEvent::MouseButtonPress, press, view.viewport()->mapToGlobal(press),
                     Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
    QApplication::sendEvent(view.viewport(), &down);
    QGraphicsPixmapItem *plainDragged = nullptr;
    for (QGraphicsPixmapItem *item : plainItems) {
        if (QRectF(item->pos(), item->pixmap().size()).contains(scene.layerRect(dragged).center()))
            plainDragged = item; // the topmost under the pointer, as the view takes
    }
    const QPointF plainStart = plainDragged->pos();
    sendMove(view.viewport(), press + QPoint(1, 1));
    QCoreApplication::processEvents();

    int step = 0;
    double paintSeconds = 0;
    FloorRatio::measure(
        state, "plain QGraphicsView painting the same pixmaps",
        [&]() {
            const auto start = std::chrono::steady_clock::now();
            const int before = viewPaints.count;
            sendMove(view.viewport(), press + QPoint(step % 2 ? 4 : 8, 6));
            waitForPaint(viewPaints, before);
            paintSeconds
                += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        },
        [&]() {
            const int before = plainPaints.count;
            plainDragged->setPos(plainStart + QPointF(step % 2 ? 6 : 12, 9));
            waitForPaint(plainPaints, before);
        },
        [&]() { ++step; });
    QMouseEvent up(QEvent::MouseButtonRelease, press, view.viewport()->mapToGlobal(press),
                   Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
    QApplication::sendEvent(view.viewport(), &up);
    if (paintSeconds > 0)
        state.counters["fps"] = double(state.iterations()) / paintSeconds;
}

void BM_Open(benchmark::State &state)
{
    const QList<CompositionRenderer::Layer> layers = makeLayers(int(state.range(0)));
    BenchHost host(layers);
    QList<QImage> deviceImages;
    for (const CompositionRenderer::Layer &layer : layers)
        deviceImages.append(CompositionRenderer::deviceImage(LayerShape::recorded(layer)));
    QImage frame(CompositionRenderer::kDefaultFrame, QImage::Format_ARGB32_Premultiplied);

    std::unique_ptr<CompositionScene> scene;
    std::unique_ptr<CompositionView> view;
    const auto open = [&]() {
        scene = std::make_unique<CompositionScene>();
        scene->setLayers(host.compositionLayers());
        view = std::make_unique<CompositionView>(scene.get(), &host);
        showFitted(view.get(), scene->frameRect());
        view->viewport()->repaint();
    };
    // The first opening of the process also takes the memory of what it draws from the system
    // (page faults): reported on its own, beside the openings after it.
    const auto coldStart = std::chrono::steady_clock::now();
    open();
    const double coldMs
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - coldStart)
              .count();
    view.reset();
    scene.reset();
    FloorRatio::measure(
        state, "the same 50 device images drawn once", [&]() { open(); },
        [&]() {
            frame.fill(Qt::black);
            QPainter painter(&frame);
            for (int i = 0; i < kLayers; ++i)
                painter.drawImage(layers.at(i).location, deviceImages.at(i));
        },
        [&]() {
            view.reset();
            scene.reset();
        });
    state.counters["first_open_ms"] = coldMs;
}

// Opening the view beside drawing the composition once from the same records as the device
// shows it (CompositionRenderer::render: each layer's crop and key made, then drawn), the
// least work that shows every layer as the view does.
void BM_OpenBesideRender(benchmark::State &state)
{
    const QList<CompositionRenderer::Layer> layers = makeLayers(int(state.range(0)));
    BenchHost host(layers);
    const CompositionRenderer renderer;
    QImage rendered;

    std::unique_ptr<CompositionScene> scene;
    std::unique_ptr<CompositionView> view;
    const auto open = [&]() {
        scene = std::make_unique<CompositionScene>();
        scene->setLayers(host.compositionLayers());
        view = std::make_unique<CompositionView>(scene.get(), &host);
        showFitted(view.get(), scene->frameRect());
        view->viewport()->repaint();
    };
    // Both take their memory from the system once before the turns.
    open();
    rendered = renderer.render(host.compositionLayers());
    view.reset();
    scene.reset();
    FloorRatio::measure(
        state, "the composition rendered once from the records (CompositionRenderer::render)",
        [&]() { open(); },
        [&]() {
            rendered = renderer.render(host.compositionLayers());
            benchmark::DoNotOptimize(rendered.constBits());
        },
        [&]() {
            view.reset();
            scene.reset();
            rendered = QImage();
        });
}

} // namespace

BENCHMARK(BM_DragFrame)
    ->ArgName("keyed")
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_Open)
    ->ArgName("keyed")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_OpenBesideRender)
    ->ArgName("keyed")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
