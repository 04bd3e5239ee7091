// Redrawing the work-order window's thumbnails of a library of 100 and 500 models, as each
// key typed into its filter does: every display picture read and scaled again (the plain
// way) against the thumbnail cache, which reads each picture once and afterwards only looks
// at the file's size and time. The cached case reports plain_over_cached, the time of one
// plain redraw measured in the same run divided by the time of one cached redraw.
#include "thumbnailcache.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Display pictures are the first template picture of a model.
constexpr int kPictureSidePx = 400;
constexpr int kThumbnailSidePx = 100;
constexpr char kFallback[] = ":/no-such-picture";

// `count` JPEG display pictures in `folder`, each a little different.
QStringList writePictures(const QTemporaryDir &folder, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QImage picture(kPictureSidePx, kPictureSidePx, QImage::Format_RGB32);
        picture.fill(QColor(40 + i % 200, 90, 160));
        QPainter painter(&picture);
        painter.setBrush(Qt::gray);
        painter.drawEllipse(QPoint(kPictureSidePx / 2, kPictureSidePx / 2), 150 - i % 50, 150 - i % 50);
        painter.end();
        paths << folder.filePath(QStringLiteral("model%1.jpg").arg(i));
        picture.save(paths.last(), "JPG");
    }
    return paths;
}

void redrawPlain(const QStringList &paths)
{
    for (const QString &path : paths) {
        const QPixmap thumbnail = QPixmap(path).scaled(kThumbnailSidePx, kThumbnailSidePx, Qt::IgnoreAspectRatio,
                                                       Qt::FastTransformation);
        benchmark::DoNotOptimize(thumbnail.cacheKey());
    }
}

void redrawCached(ThumbnailCache &cache, const QStringList &paths)
{
    for (const QString &path : paths)
        benchmark::DoNotOptimize(cache.thumbnail(path, QLatin1String(kFallback)).cacheKey());
}

void BM_ThumbnailsPlain(benchmark::State &state)
{
    QTemporaryDir folder;
    const QStringList paths = writePictures(folder, static_cast<int>(state.range(0)));
    for (auto _ : state)
        redrawPlain(paths);
    state.SetItemsProcessed(state.iterations() * paths.size());
}

void BM_ThumbnailsCached(benchmark::State &state)
{
    QTemporaryDir folder;
    const QStringList paths = writePictures(folder, static_cast<int>(state.range(0)));
    ThumbnailCache cache(QSize(kThumbnailSidePx, kThumbnailSidePx));
    // The window's first redraw fills the cache.
    redrawCached(cache, paths);

    QElapsedTimer plain;
    plain.start();
    redrawPlain(paths);
    const double plainNs = static_cast<double>(plain.nsecsElapsed());

    QElapsedTimer cached;
    cached.start();
    for (auto _ : state)
        redrawCached(cache, paths);
    const double cachedNs = static_cast<double>(cached.nsecsElapsed()) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * paths.size());
    state.counters["plain_over_cached"] = cachedNs > 0 ? plainNs / cachedNs : 0;
    state.counters["loads"] = cache.loads();
}

} // namespace

BENCHMARK(BM_ThumbnailsPlain)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThumbnailsCached)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
