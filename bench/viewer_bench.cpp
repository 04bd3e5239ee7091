// Showing live frames in the detection view, and reading the pixel under the mouse.
#include "hxpixelinfo.h"
#include "roiimgviewer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QPixmap>

#include <optional>

namespace {

// Camera frame and detection-view sizes of the station (pixels).
const QSize kFrameSize(2448, 2048);
const QSize kViewSize(1100, 900);

// A hub-like pattern: rings and spokes, so the scaled rendering has detail to sample.
QImage syntheticFrame(QImage::Format format)
{
    QImage frame(kFrameSize, format);
    const int cx = kFrameSize.width() / 2;
    const int cy = kFrameSize.height() / 2;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const int dx = x - cx;
            const int dy = y - cy;
            const int ring = ((dx * dx + dy * dy) >> 12) & 0xff;
            const int spoke = (dx * 7 + dy * 3) & 0x7f;
            frame.setPixel(x, y, format == QImage::Format_Grayscale8 ? qRgb(ring, ring, ring)
                                                                      : qRgb(ring, spoke, 255 - ring));
        }
    }
    return frame;
}

// One live frame: fit scale for the frame, show it, paint the viewport.
void showFrameAtFitScale(benchmark::State &state, QImage::Format format)
{
    const QImage frame = syntheticFrame(format);
    RoiImgViewer view;
    view.resize(kViewSize);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        const std::optional<double> fit = view.fitScale(frame.size());
        if (fit)
            view.setViewScale(*fit);
        benchmark::DoNotOptimize(view.setImg(frame));
        view.viewport()->repaint();
    }
}

void BM_ShowGreyFrameAtFitScale(benchmark::State &state)
{
    showFrameAtFitScale(state, QImage::Format_Grayscale8);
}

void BM_ShowRgbFrameAtFitScale(benchmark::State &state)
{
    showFrameAtFitScale(state, QImage::Format_RGB888);
}

BENCHMARK(BM_ShowGreyFrameAtFitScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowRgbFrameAtFitScale)->Unit(benchmark::kMillisecond);

// Pixel text on a mouse move: read from the view's stored picture ...
void BM_PixelTextFromStoredPicture(benchmark::State &state)
{
    const QImage frame = syntheticFrame(QImage::Format_RGB888);
    const QPoint pixel(1200, 900);
    for (auto _ : state)
        benchmark::DoNotOptimize(hxPixelInfo::describe(frame, pixel));
}

// ... against converting the shown pixmap back to a picture on every move.
void BM_PixelTextFromPixmapConversion(benchmark::State &state)
{
    const QPixmap shown = QPixmap::fromImage(syntheticFrame(QImage::Format_RGB888), Qt::NoFormatConversion);
    const QPoint pixel(1200, 900);
    for (auto _ : state)
        benchmark::DoNotOptimize(hxPixelInfo::describe(shown.toImage(), pixel));
}

BENCHMARK(BM_PixelTextFromStoredPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixelTextFromPixmapConversion)->Unit(benchmark::kMicrosecond);

} // namespace
