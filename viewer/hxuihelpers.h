#pragma once

// Small user-interface helpers: text and identifiers, pixmaps, graphics items, combo boxes,
// list and table widgets, layouts, window placement and a directory-tree search. They keep no
// state; the ones that touch widgets run on the GUI thread. Null widget arguments are accepted
// everywhere and do nothing (or give the "not found" result).

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <Qt>

class QAbstractGraphicsShapeItem;
class QComboBox;
class QGraphicsItem;
class QGraphicsScene;
class QGraphicsView;
class QGridLayout;
class QLayout;
class QLayoutItem;
class QListWidget;
class QListWidgetItem;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

// --- Text, identifiers and files ---

// Now as milliseconds since the epoch, base 16, lower-case digits, no prefix.
QString hexTimeId();
// File name without directory and without everything from its first '.' on.
QString baseNameOfPath(const QString &path);
// True when `text` contains at least one entry of `list` (case-sensitive); false for an empty list.
bool containsAnyOf(const QStringList &list, const QString &text);
// True when at least one entry of `list` contains `text` (case-sensitive).
bool anyEntryContains(const QString &text, const QStringList &list);
// The white-space separated words of `text` in order; white space at either end gives no
// empty word.
QStringList splitWords(const QString &text);
// "x, y, width, height", each with six significant digits as printf's %g.
QString rectToText(const QRectF &rect);
// Every file (per `nameFilters` and `filters`) of `directory` and of all its subdirectories,
// breadth first: the top directory's files first, then level by level, each directory's files
// in listing order. Subdirectories are searched whatever the name filters say. Writes
// "find dir <path>" to standard output for each directory searched. A directory reached again
// through a symbolic link (a link cycle, or a second way into the same directory) is searched
// only once.
QList<QFileInfo> findFilesRecursive(const QDir &directory, const QStringList &nameFilters,
                                    QDir::Filters filters);

// --- Pixmaps and graphics items ---

// Paints all of `pixmap` in `colour`; nothing for a null pixmap.
void fillPixmap(QPixmap &pixmap, const QColor &colour);
// Appends the pictures of `paths` that load to `pixmaps`, in order; the others are skipped.
void loadPixmaps(const QStringList &paths, QList<QPixmap> &pixmaps);
// Sets only the colour of the item's pen.
void setShapePenColor(QAbstractGraphicsShapeItem *item, const QColor &colour);
// First of the scene's selected items, or null.
QGraphicsItem *sceneSelectedItem(QGraphicsScene *scene);
// sceneSelectedItem() of the view's scene.
QGraphicsItem *viewSelectedItem(QGraphicsView *view);
// Mean of the polygon's points; (0, 0) for an empty polygon.
QPointF polygonCentroid(const QPolygonF &polygon);

// --- Combo boxes ---

// Gives `target` the current index of `source` when that index is one of the target's;
// false otherwise (the target stays as it was).
bool syncComboIndex(QComboBox *source, QComboBox *target);
// Makes current the target's entry whose text equals the source's current text exactly
// (case-sensitive); false when there is none.
bool syncComboText(QComboBox *source, QComboBox *target);
// Makes current the entry that `flags` match with `text`; false when there is none.
bool selectComboText(QComboBox *combo, const QString &text, Qt::MatchFlags flags);

// --- List and table widgets; a marked item has a blue background, an unmarked one white ---

// One new item per pixmap, its icon the pixmap, without text.
void appendIconItems(QListWidget *widget, const QList<QPixmap> &pixmaps);
// Clears the widget, then appendIconItems().
void setIconItems(QListWidget *widget, const QList<QPixmap> &pixmaps);
// Appends the items of the existing rows among `rows` to `items`, in the order of `rows`.
void itemsOfRows(QListWidget *widget, const QList<int> &rows, QList<QListWidgetItem *> &items);
// Background colour of every item.
void setItemsBackground(const QList<QListWidgetItem *> &items, const QColor &colour);
// itemsOfRows(), then setItemsBackground().
void setRowsBackground(QListWidget *widget, const QList<int> &rows, const QColor &colour);
// Unmarks the items of `marked` (which must still be alive); then marks the first selected
// item, makes it the only entry of `marked` and returns its row. Without a selection returns -1
// and `marked` keeps its entries. -1 for a null widget.
int markSelectedItem(QListWidget *widget, QList<QListWidgetItem *> &marked);
// The same by row numbers.
int markSelectedRow(QListWidget *widget, QList<int> &markedRows);
// Selects the items of `rows`, then markSelectedRow().
int selectRowsAndMark(QListWidget *widget, const QList<int> &rows, QList<int> &markedRows);
// Sets every item of `items` selected.
void selectItems(QListWidget *widget, const QList<QListWidgetItem *> &items);
// Row of the first selected item, or -1.
int selectedRow(QListWidget *widget);
// First selected item, or null.
QListWidgetItem *selectedListItem(QListWidget *widget);
// The cell's item, created empty when the cell has none; null for a cell outside the table.
QTableWidgetItem *tableItemAt(QTableWidget *table, int row, int column);

// --- Layouts and windows ---

// Copies horizontal and vertical spacing and the contents margins.
void copyGridSpacing(QGridLayout *source, QGridLayout *target);
// Box layout: inserted at `index` with `stretch` and `alignment`; grid: added at row 0,
// column `index`, with `alignment`; any other layout: added at its end.
void insertWidgetInLayout(QLayout *layout, int index, QWidget *widget, int stretch, Qt::Alignment alignment);
// Box layout: inserted at `index` with `stretch`; grid: added at row 0, column `index`, with
// `alignment`; any other layout: added as an item at its end. The layout takes `child`.
void insertLayoutInLayout(QLayout *layout, int index, QLayout *child, int stretch, Qt::Alignment alignment);
// Box layout: the item at `index`, then a stretch of `stretch` at the same index (so the
// stretch ends up in front of the item); grid: row 0, column `index`, one cell, no alignment;
// any other layout: at its end. The layout takes `item`.
void insertItemInLayout(QLayout *layout, int index, QLayoutItem *item, int stretch);
// The widget's layout when it has one (left untouched); otherwise a new vertical or horizontal
// box layout with `margin` and `spacing` installed on it. Null for a null widget.
QLayout *ensureBoxLayout(QWidget *widget, bool vertical, int margin, int spacing);
// Index of `widget` in `layout` or in the first of its nested layouts (item order, depth first)
// that holds it, that layout in `found`; -1 and null `found` when none does.
int findWidgetLayout(QLayout *layout, QWidget *widget, QLayout *&found);
// Moves the widget so its centre lies at the centre of the primary screen's available area.
void centerOnDesktop(QWidget *widget);
