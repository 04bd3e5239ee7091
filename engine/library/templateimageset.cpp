/*
 * Holds one model's template pictures in memory and keeps the list in step with the files when
 * items are removed. Folder reading is split off into a static step that touches no set, so the
 * slow decoding runs without the lock; load and reload then take over the result under it. Readers
 * receive cv::Mat headers that share the reference-counted pixels, so a picture already handed out
 * stays valid after its item is gone. Lookups by name or path end in removeAtLocked, which expects
 * the lock to be held already.
 */
#include "templateimageset.h"

#include "hxapppaths.h"
#include "hxfileutils.h"
#include "hxmodelliblog.h"
#include "modelfolders.h"
#include "modellibconstants.h"

#include <opencv2/imgcodecs.hpp>

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

// The values are the `mode` numbers callers pass to imagesBy as plain int, so they must not be
// renumbered.
enum ImagesMode { AllImages = 0, FirstImage = 1, LastImage = 2 };

QStringList pictureFilters()
{
    QStringList filters;
    for (const char *filter : ModelLib::kPictureFilters)
        filters << QLatin1String(filter);
    return filters;
}

// Failure shows in two ways: imread returns an empty picture for a file it cannot decode, leaving
// `error` empty, or it throws, and the message goes into `error`. Catching here lets one bad file
// be skipped without ending the whole folder read.
cv::Mat readGrey(const QString &path, QString &error)
{
    try {
        return cv::imread(hxAppPaths::toCvPath(path), cv::IMREAD_GRAYSCALE);
    } catch (const cv::Exception &e) {
        error = QString::fromLocal8Bit(e.what());
        return cv::Mat();
    }
}

void logSkipped(const TemplateImageSet::Folder &folder)
{
    // A file whose reader threw gets two lines, the warning with the error and then the info line;
    // one that merely did not decode gets the info line alone.
    for (const TemplateImageSet::Folder::Skipped &file : folder.skipped) {
        if (!file.error.isEmpty())
            qCWarning(hxModelLibLog).noquote() << "template picture" << file.path
                                               << "cannot be read:" << file.error;
        qCInfo(hxModelLibLog).noquote() << "skipped" << file.path << "- not a readable picture";
    }
}

} // namespace

TemplateImageSet::TemplateImageSet() = default;

TemplateImageSet::~TemplateImageSet() = default;

TemplateImageSet::Folder TemplateImageSet::readFolder(const QString &libraryFolder, const QString &model)
{
    const QString folder = ModelFolders(libraryFolder).modelFolder(model);
    // Sorting by name makes the item order repeatable, and with it which picture counts as first
    // or last. A missing folder yields an empty list, so the loop does not run.
    const QFileInfoList files
        = QDir(folder).entryInfoList(pictureFilters(), QDir::Files, QDir::Name | QDir::IgnoreCase);
    Folder read;
    for (const QFileInfo &file : files) {
        const QString path = file.absoluteFilePath();
        QString error;
        cv::Mat picture = readGrey(path, error);
        if (picture.empty()) {
            read.skipped.push_back(Folder::Skipped{path, error});
            continue;
        }
        // imread's result is already the item's own buffer: no further copy.
        read.items.push_back(std::make_unique<TemplateItem>(TemplateItem{fileBaseName(path), path, picture}));
    }
    return read;
}

void TemplateImageSet::load(const QString &libraryFolder, const QString &model)
{
    append(readFolder(libraryFolder, model));
}

void TemplateImageSet::append(Folder folder)
{
    // Logging comes before the lock is taken, so other threads do not wait for log output.
    logSkipped(folder);
    QMutexLocker lock(&m_lock);
    std::move(folder.items.begin(), folder.items.end(), std::back_inserter(m_items));
}

void TemplateImageSet::reload(const QString &libraryFolder, const QString &model)
{
    // Read first, so that other threads never see the set half reloaded.
    Folder folder = readFolder(libraryFolder, model);
    logSkipped(folder);
    QMutexLocker lock(&m_lock);
    // After the swap `folder` holds the old items. It was declared before `lock`, so it is
    // destroyed after the unlock and the old pictures are released without blocking other threads.
    m_items.swap(folder.items);
}

void TemplateImageSet::add(const cv::Mat &picture, const QString &name, const QString &path)
{
    if (picture.empty())
        return;
    // The clone separates the item from the caller's buffer, which may be reused afterwards. It is
    // made before locking, as copying pixels can take time.
    auto item = std::make_unique<TemplateItem>(TemplateItem{name, path, picture.clone()});
    QMutexLocker lock(&m_lock);
    m_items.push_back(std::move(item));
}

bool TemplateImageSet::remove(const QString &name)
{
    QMutexLocker lock(&m_lock);
    // The search and the removal share one lock, so the index cannot go stale between them. When
    // nothing is found, the && returns false before an index is computed.
    const auto found = std::find_if(m_items.cbegin(), m_items.cend(), [&](const auto &item) { return item->name == name; });
    return found != m_items.cend() && removeAtLocked(int(found - m_items.cbegin()));
}

bool TemplateImageSet::removeByPath(const QString &path)
{
    // Both sides are cleaned, so "t/./a.png" finds an item stored as "t/a.png". The comparison
    // stays case-sensitive.
    const QString wanted = QDir::cleanPath(path);
    QMutexLocker lock(&m_lock);
    const auto found = std::find_if(m_items.cbegin(), m_items.cend(),
                                    [&](const auto &item) { return QDir::cleanPath(item->path) == wanted; });
    return found != m_items.cend() && removeAtLocked(int(found - m_items.cbegin()));
}

std::vector<cv::Mat> TemplateImageSet::images() const
{
    return imagesBy(AllImages);
}

std::vector<cv::Mat> TemplateImageSet::imagesBy(int mode) const
{
    QMutexLocker lock(&m_lock);
    if (m_items.empty())
        return {};
    switch (mode) {
    case AllImages: {
        std::vector<cv::Mat> pictures;
        pictures.reserve(m_items.size());
        for (const auto &item : m_items)
            pictures.push_back(item->image);
        return pictures;
    }
    case FirstImage:
        // front() and back() are valid here because the empty set has already returned above.
        return {m_items.front()->image};
    case LastImage:
        return {m_items.back()->image};
    default:
        return {};
    }
}

QVector<TemplateItem> TemplateImageSet::items() const
{
    QMutexLocker lock(&m_lock);
    QVector<TemplateItem> copies;
    copies.reserve(int(m_items.size()));
    for (const auto &item : m_items)
        copies.append(*item);
    return copies;
}

int TemplateImageSet::count() const
{
    QMutexLocker lock(&m_lock);
    return int(m_items.size());
}

// Call with m_lock held and an index inside m_items; QMutex is not recursive, so locking again
// here would deadlock. The result is true even if the file could not be deleted.
bool TemplateImageSet::removeAtLocked(int index)
{
    const QString path = m_items[size_t(index)]->path;
    // An item from add() may have no file behind it; the isFile test lets such an item go without
    // a warning and keeps a folder at that path from being touched.
    if (QFileInfo(path).isFile() && !removeFile(path))
        qCWarning(hxModelLibLog).noquote() << "template picture" << path << "cannot be deleted; only the item is removed";
    m_items.erase(m_items.begin() + index);
    return true;
}
