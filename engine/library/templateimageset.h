#pragma once

#include <opencv2/core.hpp>

#include <QMutex>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

// One template picture of a model.
struct TemplateItem
{
    QString name;   // the file's base name: the part before the first dot
    QString path;   // the absolute file path
    cv::Mat image;  // 8-bit grey, the item's own deep copy
};

// The template pictures of one model, in load or insertion order, read as grey
// pictures from the model's folder.
//
// Safe to use from several threads at once (the training workers copy the pictures
// while the window adds or removes some): every operation takes the set's lock.
// Pictures handed out share pixels with the items, which never change them.
class TemplateImageSet
{
public:
    TemplateImageSet();
    ~TemplateImageSet();
    TemplateImageSet(const TemplateImageSet &) = delete;
    TemplateImageSet &operator=(const TemplateImageSet &) = delete;

    // The pictures of a model's folder as read, apart from any set.
    struct Folder
    {
        // A file that does not read as a picture: the reader's error, empty when it raised none.
        struct Skipped
        {
            QString path;
            QString error;
        };
        std::vector<std::unique_ptr<TemplateItem>> items;
        std::vector<Skipped> skipped;
    };

    // Appends the pictures of the folder libraryFolder/template/model: files only,
    // "*.bmp", "*.jpg" and "*.png", sorted by name without regard to case. Files that
    // do not read as pictures are skipped (logged); a missing folder adds nothing.
    void load(const QString &libraryFolder, const QString &model);
    // Drops every item, then load().
    void reload(const QString &libraryFolder, const QString &model);
    // load in two steps, so that many folders can be read at once: readFolder reads
    // as load does, changing and logging nothing (any thread); append takes the
    // pictures and logs the skipped files as load does.
    static Folder readFolder(const QString &libraryFolder, const QString &model);
    void append(Folder folder);
    // Appends a deep copy of the picture under name and path; an empty picture is ignored.
    // Nothing is written to disk.
    void add(const cv::Mat &picture, const QString &name, const QString &path);
    // Removes the first item named `name` and deletes its file (a failure to delete is
    // logged, not reported). False when no item has the name. Where two pictures share a
    // base name (a.png and a.bmp) this removes whichever came first: callers that know the
    // path use removeByPath.
    bool remove(const QString &name);
    // Removes the item whose path is `path` (compared after cleaning) and deletes that file.
    // False when no item has the path.
    bool removeByPath(const QString &path);

    // The pictures of all items, in order.
    std::vector<cv::Mat> images() const;
    // mode 0: all pictures; 1: the first; 2: the last. Another mode or an empty set: none.
    std::vector<cv::Mat> imagesBy(int mode) const;
    // Copies of the items (sharing pixels), in order.
    QVector<TemplateItem> items() const;
    int count() const;

private:
    bool removeAtLocked(int index);

    mutable QMutex m_lock;
    std::vector<std::unique_ptr<TemplateItem>> m_items;
};
