// The model manager's widgets at the sizes of a large station: the model table over 500 models
// (filling it and painting it, and repainting one row after a recognition) and the history strip
// (adding one result picture of camera size). Each case times its baseline in the same iterations,
// so the reported ratio holds on a shared, noisy machine:
// - filling the table: a plain string-list model of the same names in the same view;
// - one row: a repaint of the whole table;
// - one picture: a repaint of the strip as it is.
#include "modelsview.h"
#include "qpixmaplistbar.h"
#include "qpixmapview.h"
#include "syntheticmodelmap.h"
#include "wheelmodel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStringListModel>
#include <QTableView>

#include <chrono>
#include <functional>

namespace {

constexpr int kModelCount = 500;
const QSize kTableSize(161, 600);
const QSize kCameraPicture(1224, 1024);
const QSize kStripSize(1200, 120);
// Animation ticks that take a new thumbnail to full size.
constexpr int kZoomInTicks = 11;

using Clock = std::chrono::steady_clock;

double secondsOf(const std::function<void()> &work)
{
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times `measured` as the case and `baseline` beside it in every iteration, then runs `untimed`;
// reports both times and their ratio.
void timePaired(benchmark::State &state, const std::function<void()> &measured, const std::function<void()> &baseline,
                const std::function<void()> &untimed = [] {})
{
    double measuredTotal = 0;
    double baselineTotal = 0;
    for (auto _ : state) {
        const double seconds = secondsOf(measured);
        measuredTotal += seconds;
        baselineTotal += secondsOf(baseline);
        state.SetIterationTime(seconds);
        untimed();
    }
    const double iterations = double(state.iterations());
    state.counters["baseline_us"] = baselineTotal / iterations * 1e6;
    state.counters["ratio_to_baseline"] = baselineTotal > 0 ? measuredTotal / baselineTotal : 0;
}

// 500 models in every training state, some with too few pictures, some out of training.
struct BenchLibrary
{
    SyntheticModelMap models;
    QStringList names;

    BenchLibrary()
    {
        for (int i = 0; i < kModelCount; ++i) {
            const QString name = QStringLiteral("WH%1").arg(i, 4, 10, QLatin1Char('0'));
            models.add(name, i % 12, SyntheticModelMap::State(i % 3), i % 7 != 0);
            names.append(name);
        }
    }
};

// A table as the model manager's form makes it, shown.
std::unique_ptr<QTableView> shownTable()
{
    auto table = std::make_unique<QTableView>();
    table->setProperty("wheel_prop_tableview_header", QStringList{QStringLiteral("modelID")});
    table->resize(kTableSize);
    table->show();
    QApplication::processEvents();
    return table;
}

void BM_ModelTableFill(benchmark::State &state)
{
    BenchLibrary library;
    const std::unique_ptr<QTableView> table = shownTable();
    ModelsView view(table.get(), library.models.map());
    const std::unique_ptr<QTableView> plainTable = shownTable();
    QStringListModel plain;
    plainTable->setModel(&plain);
    timePaired(
        state,
        [&] {
            view.setModelList(library.names);
            table->viewport()->repaint();
        },
        [&] {
            plain.setStringList(library.names);
            plainTable->viewport()->repaint();
        });
}
BENCHMARK(BM_ModelTableFill)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ModelTableRowRepaint(benchmark::State &state)
{
    BenchLibrary library;
    const std::unique_ptr<QTableView> table = shownTable();
    ModelsView view(table.get(), library.models.map());
    view.setModelList(library.names);
    QApplication::processEvents();
    const QString shownModel = library.names.at(3);
    WheelModel *model = library.models.map()->value(shownModel);
    timePaired(
        state,
        [&] {
            model->addCount(1);
            emit view.sgValueChange(shownModel);
            QApplication::processEvents();
        },
        [&] { table->viewport()->repaint(); });
}
BENCHMARK(BM_ModelTableRowRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A camera-sized result picture with some detail, so scaling has work to do.
QPixmap cameraPicture()
{
    QImage image(kCameraPicture, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 0xff, (y * 3) & 0xff, ((x + y) >> 2) & 0xff));
    }
    return QPixmap::fromImage(image);
}

void BM_StripAddPicture(benchmark::State &state)
{
    const QPixmap picture = cameraPicture();
    QPixmapListBar bar;
    bar.resize(kStripSize);
    bar.show();
    QApplication::processEvents();
    QPixmapView *view = bar.findChild<QPixmapView *>();
    // A full strip of thumbnails at full size, as a station shows it between two results.
    const auto zoomIn = [view] {
        for (int tick = 0; tick <= kZoomInTicks; ++tick)
            view->DoRotation();
    };
    for (int i = 0; i < view->capacity(); ++i)
        bar.addPixmap(picture, QStringLiteral("WH0001"));
    zoomIn();
    timePaired(
        state,
        [&] {
            bar.addPixmap(picture, QStringLiteral("WH0001"));
            bar.repaint();
        },
        [&] { bar.repaint(); }, zoomIn);
}
BENCHMARK(BM_StripAddPicture)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
