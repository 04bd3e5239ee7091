#pragma once

#include <QPoint>
#include <QString>
#include <QTableView>

#include <functional>

class QDrag;
class QLabel;
class QStandardItemModel;

// A table view whose rows the operator reorders by dragging one with the left mouse button
// and dropping it between other rows. The view moves the row in its own model, renumbers
// column 0 (1, 2, ...) and reports the move with sgRowChange. Column 1 holds each row's text.
// Only drags started by this view are accepted: they carry a MIME type of the view's own whose
// data is the view's identity. GUI thread only.
class CustomTableView : public QTableView
{
    Q_OBJECT

public:
    // Runs a prepared drag until it has ended: the drop, the move and the signal happen inside.
    using DragRunner = std::function<void(QDrag &drag)>;

    explicit CustomTableView(QWidget *parent = nullptr);
    ~CustomTableView() override;

    // Keeps `model` (not owned; every row needs items in columns 0 and 1) and shows it.
    void setModel(QStandardItemModel *model);

    // The MIME type of the rows this view drags.
    static QString rowMimeType();
    // The data of that type in this view's drags; no other view has the same.
    QByteArray identity() const;

    // Replaces the way a drag runs (default: QDrag::exec offering the move action alone).
    // Tests run the drag by sending drag events themselves, since a real drag blocks.
    void setDragRunner(DragRunner runner);

signals:
    // A row was moved: `from` is its old row, `to` the drop position counted in the table as it
    // stood before the row was taken out (0 to the row count). The row now stands at to - 1
    // when to > from, else at to. When emitted, column 0 is renumbered and the row selected.
    void sgRowChange(int from, int to);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Whether the drag's data came from this view.
    bool isOwnDrag(const QMimeData *data) const;
    // Builds the drag of the pressed row and runs it.
    void startRowDrag();
    // Moves row `from` to the drop position `to` (as sgRowChange counts it) and reports it.
    void moveRow(int from, int to);
    // Column 0 of every row := its position, counted from 1.
    void renumberRows();

    QStandardItemModel *m_model = nullptr;
    QLabel *m_dropIndicator = nullptr;
    const int m_rowHeight;
    // A left press landed on a row and no drag has ended since.
    bool m_armed = false;
    int m_sourceRow = 0;
    int m_targetRow = 0;
    QString m_draggedText;
    QPoint m_pressPoint;
    QPoint m_hotSpot;
    QByteArray m_identity;
    DragRunner m_dragRunner;
};
