/*
 * Bundles stateless operations on Qt strings, files, pixmaps, scenes and widgets, each callable on
 * its own. The list-widget part is layered: row numbers become items in itemsOfRows(), colouring
 * and selecting work on items, and the marking functions combine these with the widget's current
 * selection. What was marked last lives in a list that the caller owns and passes back on the next
 * call, so old marks can be removed first. Combo, scene and layout helpers report a miss through
 * false, null or -1.
 */
#include "hxuihelpers.h"

#include <QAbstractGraphicsShapeItem>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateTime>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGuiApplication>
#include <QListWidget>
#include <QPainter>
#include <QQueue>
#include <QScreen>
#include <QSet>
#include <QTableWidget>
#include <QTextStream>

#include <cstdio>

// Two calls within the same millisecond give the same text. A clock value of 255 ms would give
// "ff".
QString hexTimeId()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch(), 16);
}

// "/data/scan.tar.gz" gives "scan", and a name that starts with a dot, such as ".profile", gives
// an empty text.
QString baseNameOfPath(const QString &path)
{
    return QFileInfo(path).baseName();
}

// The entries are the needles and the text is the haystack; anyEntryContains() searches the other
// way round. An empty entry matches every text.
bool containsAnyOf(const QStringList &list, const QString &text)
{
    for (const QString &entry : list) {
        if (text.contains(entry, Qt::CaseSensitive))
            return true;
    }
    return false;
}

// The text is the needle here: "cam" is found in the entry "cam01", while "cam01" is not found in
// the entry "cam". An empty list gives false.
bool anyEntryContains(const QString &text, const QStringList &list)
{
    for (const QString &entry : list) {
        if (entry.contains(text, Qt::CaseSensitive))
            return true;
    }
    return false;
}

QStringList splitWords(const QString &text)
{
    QStringList words;
    QString source = text;
    // The stream reads through a pointer to the string, so it needs a local copy that outlives it;
    // the const parameter cannot be passed.
    QTextStream stream(&source, QIODevice::ReadOnly);
    while (!stream.atEnd()) {
        QString word;
        stream >> word;
        // Trailing white space leaves the stream short of its end with nothing more to read.
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

// Large values switch to exponent form and lose digits: 1234567 is written as 1.23457e+06. The
// text is therefore not an exact way to store a rectangle.
QString rectToText(const QRectF &rect)
{
    return QStringLiteral("%1, %2, %3, %4")
        .arg(rect.x(), 0, 'g', 6)
        .arg(rect.y(), 0, 'g', 6)
        .arg(rect.width(), 0, 'g', 6)
        .arg(rect.height(), 0, 'g', 6);
}

QList<QFileInfo> findFilesRecursive(const QDir &directory, const QStringList &nameFilters,
                                    QDir::Filters filters)
{
    QList<QFileInfo> files;
    // AllDirs lists directories even when the name filters, such as "*.png", do not match them;
    // without it they would never be queued. NoDotAndDotDot keeps out "..", through which the
    // search would climb above the start directory.
    const QDir::Filters listing = filters | QDir::AllDirs | QDir::NoDotAndDotDot;
    // First in, first out gives the level-by-level order; taking the newest entry instead would go
    // depth first.
    QQueue<QDir> pending;
    pending.enqueue(directory);
    // Canonical paths of the directories searched, so a symbolic link back up the tree (or a
    // second way into a directory) does not search it again, and a cycle ends.
    QSet<QString> searched;
    while (!pending.isEmpty()) {
        const QDir current = pending.dequeue();
        const QString canonical = current.canonicalPath();
        // canonicalPath() is empty for a directory that does not exist. Such paths are not
        // recorded, since they would all share the same empty key.
        if (!canonical.isEmpty()) {
            if (searched.contains(canonical))
                continue;
            searched.insert(canonical);
        }
        std::fprintf(stdout, "find dir %s\n", current.path().toLocal8Bit().constData());
        const QFileInfoList entries = current.entryInfoList(nameFilters, listing, QDir::NoSort);
        for (const QFileInfo &entry : entries) {
            if (entry.isDir())
                pending.enqueue(QDir(entry.filePath()));
            else
                files << entry;
        }
    }
    std::fflush(stdout);
    return files;
}

// The pen has the fill's colour, so the outline leaves no differently coloured border. A
// translucent colour blends with the pixels already there, because the painter composes
// source-over by default.
void fillPixmap(QPixmap &pixmap, const QColor &colour)
{
    // A painter cannot be opened on a null pixmap.
    if (pixmap.isNull())
        return;
    QPainter painter(&pixmap);
    painter.setPen(colour);
    painter.setBrush(QBrush(colour, Qt::SolidPattern));
    painter.drawRect(0, 0, pixmap.width(), pixmap.height());
}

// Pictures already in the list stay. As failed paths leave no placeholder, positions in the list
// need not match positions in the paths.
void loadPixmaps(const QStringList &paths, QList<QPixmap> &pixmaps)
{
    for (const QString &path : paths) {
        QPixmap pixmap;
        if (pixmap.load(path))
            pixmaps << pixmap;
    }
}

void setShapePenColor(QAbstractGraphicsShapeItem *item, const QColor &colour)
{
    if (!item)
        return;
    // The pen is changed as a copy and set back whole, which keeps its width, style and caps.
    QPen pen = item->pen();
    pen.setColor(colour);
    item->setPen(pen);
}

QGraphicsItem *sceneSelectedItem(QGraphicsScene *scene)
{
    if (!scene)
        return nullptr;
    // The scene gives its selected items in no particular order, so with several selected the one
    // returned is arbitrary.
    const QList<QGraphicsItem *> selected = scene->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QGraphicsItem *viewSelectedItem(QGraphicsView *view)
{
    return view ? sceneSelectedItem(view->scene()) : nullptr;
}

// This averages the vertices and does not weigh by area. The square (0,0), (4,0), (4,4), (0,4)
// gives (2,2); repeating (0,0) as a closing point counts it twice and gives (1.6,1.6).
QPointF polygonCentroid(const QPolygonF &polygon)
{
    if (polygon.isEmpty())
        return QPointF(0, 0);
    QPointF sum(0, 0);
    for (const QPointF &point : polygon)
        sum += point;
    return sum / static_cast<qreal>(polygon.size());
}

bool syncComboIndex(QComboBox *source, QComboBox *target)
{
    if (!source || !target)
        return false;
    const int index = source->currentIndex();
    // A source without a current entry reports -1, which is refused here rather than clearing the
    // target's choice.
    if (index < 0 || index >= target->count())
        return false;
    target->setCurrentIndex(index);
    return true;
}

bool syncComboText(QComboBox *source, QComboBox *target)
{
    if (!source)
        return false;
    // A null target is caught in selectComboText().
    return selectComboText(target, source->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

bool selectComboText(QComboBox *combo, const QString &text, Qt::MatchFlags flags)
{
    if (!combo)
        return false;
    // With several matches findText() gives the first, so duplicates further down are not reached.
    const int index = combo->findText(text, flags);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    return true;
}

void appendIconItems(QListWidget *widget, const QList<QPixmap> &pixmaps)
{
    if (!widget)
        return;
    // Constructing an item with the widget as parent appends it and makes the widget its owner, so
    // the pointer need not be kept.
    for (const QPixmap &pixmap : pixmaps)
        new QListWidgetItem(QIcon(pixmap), QString(), widget);
}

void setIconItems(QListWidget *widget, const QList<QPixmap> &pixmaps)
{
    if (!widget)
        return;
    // Clearing deletes the old items, so item pointers kept from before, such as a list of marked
    // items, become dangling.
    widget->clear();
    appendIconItems(widget, pixmaps);
}

void itemsOfRows(QListWidget *widget, const QList<int> &rows, QList<QListWidgetItem *> &items)
{
    if (!widget)
        return;
    for (int row : rows) {
        // Rows that no longer exist are skipped, so a stale row list does no harm, but the result
        // can be shorter than the row list.
        if (row >= 0 && row < widget->count())
            items << widget->item(row);
    }
}

void setItemsBackground(const QList<QListWidgetItem *> &items, const QColor &colour)
{
    for (QListWidgetItem *item : items) {
        if (item)
            item->setBackground(colour);
    }
}

void setRowsBackground(QListWidget *widget, const QList<int> &rows, const QColor &colour)
{
    QList<QListWidgetItem *> items;
    itemsOfRows(widget, rows, items);
    setItemsBackground(items, colour);
}

// Keeps item pointers, so a mark follows its item when rows are inserted or moved;
// markSelectedRow() keeps row numbers, which do not.
int markSelectedItem(QListWidget *widget, QList<QListWidgetItem *> &marked)
{
    if (!widget)
        return -1;
    // The old marks go first: if the selected item was already marked, whitening afterwards would
    // erase its new blue.
    setItemsBackground(marked, Qt::white);
    QListWidgetItem *selected = selectedListItem(widget);
    if (!selected)
        return -1;
    selected->setBackground(QColor(Qt::blue));
    marked = {selected};
    return widget->row(selected);
}

// If rows shifted since the last call, the stored numbers address different items, and those are
// whitened instead.
int markSelectedRow(QListWidget *widget, QList<int> &markedRows)
{
    if (!widget)
        return -1;
    setRowsBackground(widget, markedRows, Qt::white);
    QListWidgetItem *selected = selectedListItem(widget);
    if (!selected)
        return -1;
    selected->setBackground(QColor(Qt::blue));
    const int row = widget->row(selected);
    markedRows = {row};
    return row;
}

// The selection made earlier is not cleared here, so the item marked is the first the widget
// reports as selected, which need not belong to the given rows.
int selectRowsAndMark(QListWidget *widget, const QList<int> &rows, QList<int> &markedRows)
{
    if (!widget)
        return -1;
    QList<QListWidgetItem *> items;
    itemsOfRows(widget, rows, items);
    selectItems(widget, items);
    return markSelectedRow(widget, markedRows);
}

void selectItems(QListWidget *widget, const QList<QListWidgetItem *> &items)
{
    Q_UNUSED(widget)
    for (QListWidgetItem *item : items) {
        if (item)
            item->setSelected(true);
    }
}

int selectedRow(QListWidget *widget)
{
    QListWidgetItem *selected = selectedListItem(widget);
    return selected ? widget->row(selected) : -1;
}

QListWidgetItem *selectedListItem(QListWidget *widget)
{
    if (!widget)
        return nullptr;
    const QList<QListWidgetItem *> selected = widget->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QTableWidgetItem *tableItemAt(QTableWidget *table, int row, int column)
{
    if (!table || row < 0 || row >= table->rowCount() || column < 0 || column >= table->columnCount())
        return nullptr;
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        // The table takes ownership of the new item, so callers must not delete it.
        table->setItem(row, column, item);
    }
    return item;
}

void copyGridSpacing(QGridLayout *source, QGridLayout *target)
{
    if (!source || !target)
        return;
    target->setHorizontalSpacing(source->horizontalSpacing());
    target->setVerticalSpacing(source->verticalSpacing());
    target->setContentsMargins(source->contentsMargins());
}

void insertWidgetInLayout(QLayout *layout, int index, QWidget *widget, int stretch, Qt::Alignment alignment)
{
    if (!layout)
        return;
    // The cast to QBoxLayout also covers its subclasses QHBoxLayout and QVBoxLayout. Stretch has a
    // meaning only in this branch.
    if (auto *box = qobject_cast<QBoxLayout *>(layout))
        box->insertWidget(index, widget, stretch, alignment);
    else if (auto *grid = qobject_cast<QGridLayout *>(layout))
        grid->addWidget(widget, 0, index, alignment);
    else
        layout->addWidget(widget);
}

void insertLayoutInLayout(QLayout *layout, int index, QLayout *child, int stretch, Qt::Alignment alignment)
{
    if (!layout)
        return;
    // QBoxLayout::insertLayout() takes no alignment, so the argument has an effect only for a
    // grid.
    if (auto *box = qobject_cast<QBoxLayout *>(layout))
        box->insertLayout(index, child, stretch);
    else if (auto *grid = qobject_cast<QGridLayout *>(layout))
        grid->addLayout(child, 0, index, alignment);
    else
        layout->addItem(child);
}

void insertItemInLayout(QLayout *layout, int index, QLayoutItem *item, int stretch)
{
    if (!layout)
        return;
    if (auto *box = qobject_cast<QBoxLayout *>(layout)) {
        box->insertItem(index, item);
        // Inserting at the same index pushes the item back by one: with index 2 the stretch ends
        // at 2 and the item at 3.
        box->insertStretch(index, stretch);
    } else if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        grid->addItem(item, 0, index, 1, 1);
    } else {
        layout->addItem(item);
    }
}

QLayout *ensureBoxLayout(QWidget *widget, bool vertical, int margin, int spacing)
{
    if (!widget)
        return nullptr;
    // A widget can hold only one layout, so an existing one is returned, whatever its type;
    // direction, margin and spacing are then ignored.
    if (QLayout *existing = widget->layout())
        return existing;
    QBoxLayout *box = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(widget))
                               : static_cast<QBoxLayout *>(new QHBoxLayout(widget));
    box->setContentsMargins(margin, margin, margin, margin);
    box->setSpacing(spacing);
    return box;
}

// The index returned counts within the found layout, not within the one passed in.
int findWidgetLayout(QLayout *layout, QWidget *widget, QLayout *&found)
{
    found = nullptr;
    if (!layout || !widget)
        return -1;
    const int direct = layout->indexOf(widget);
    if (direct >= 0) {
        found = layout;
        return direct;
    }
    for (int i = 0; i < layout->count(); ++i) {
        // Only layouts nested as items are entered; itemAt(i)->layout() is null for a widget item,
        // so the layout inside a child widget is not searched.
        QLayout *nested = layout->itemAt(i) ? layout->itemAt(i)->layout() : nullptr;
        if (!nested)
            continue;
        // Each call resets the result to null and sets it only on a hit, so a failed branch leaves
        // nothing behind.
        const int index = findWidgetLayout(nested, widget, found);
        if (index >= 0)
            return index;
    }
    return -1;
}

// The size stays as it is. The available area leaves out space the system reserves, such as a task
// bar.
void centerOnDesktop(QWidget *widget)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!widget || !screen)
        return;
    QRect geometry = widget->geometry();
    geometry.moveCenter(screen->availableGeometry().center());
    widget->setGeometry(geometry);
}
