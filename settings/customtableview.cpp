#include "customtableview.h"

#include "settingsconstants.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStandardItemModel>
#include <QUuid>

#include <algorithm>

namespace {

const QColor kDragPictureBackground(255, 255, 255, 100);
const QColor kDragPictureText(0, 0, 0, 200);
constexpr char kDropIndicatorStyle[] = "border: 1px solid #8B7500;";

void runDragModally(QDrag &drag)
{
    drag.exec(Qt::MoveAction);
}

} // namespace

CustomTableView::CustomTableView(QWidget *parent)
    : QTableView(parent)
    , m_dropIndicator(new QLabel(this))
    , m_rowHeight(hxSettings::kOrderRowHeightPx)
    , m_identity(QUuid::createUuid().toByteArray())
    , m_dragRunner(runDragModally)
{
    setAcceptDrops(true);
    m_dropIndicator->setFixedHeight(hxSettings::kDropIndicatorHeightPx);
    m_dropIndicator->setGeometry(1, 0, width(), hxSettings::kDropIndicatorHeightPx);
    m_dropIndicator->setStyleSheet(QLatin1String(kDropIndicatorStyle));
    m_dropIndicator->hide();
}

CustomTableView::~CustomTableView() = default;

void CustomTableView::setModel(QStandardItemModel *model)
{
    m_model = model;
    QTableView::setModel(model);
}

QString CustomTableView::rowMimeType()
{
    return QLatin1String(hxSettings::kRowMimeType);
}

QByteArray CustomTableView::identity() const
{
    return m_identity;
}

void CustomTableView::setDragRunner(DragRunner runner)
{
    m_dragRunner = runner ? std::move(runner) : DragRunner(runDragModally);
}

void CustomTableView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex pressed = indexAt(event->pos());
    if (event->button() == Qt::LeftButton && pressed.isValid() && m_model) {
        m_armed = true;
        m_pressPoint = event->pos();
        m_draggedText = m_model->index(pressed.row(), 1).data().toString();
        // The drag picture keeps the pressed point where it was on the row.
        const int rowTop = visualRect(pressed).top();
        m_hotSpot = QPoint(m_pressPoint.x(), std::max(0, m_pressPoint.y() - rowTop));
        m_sourceRow = pressed.row();
    }
    QTableView::mousePressEvent(event);
}

void CustomTableView::mouseMoveEvent(QMouseEvent *event)
{
    // Moves never reach the table's own handling: dragging across rows must not change the
    // selection.
    if (!m_armed || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->pos() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dropIndicator->show();
    startRowDrag();
    m_dropIndicator->hide();
    m_armed = false;
}

void CustomTableView::dragEnterEvent(QDragEnterEvent *event)
{
    if (isOwnDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CustomTableView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!isOwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    const QModelIndex hovered = indexAt(event->pos());
    int indicatorTop = -m_rowHeight;
    if (hovered.isValid()) {
        // The upper half of a row drops in front of it, the lower half behind it.
        const QRect row = visualRect(hovered);
        const int offset = event->pos().y() - row.top();
        m_targetRow = offset < m_rowHeight / 2 ? hovered.row() : hovered.row() + 1;
        indicatorTop = viewport()->y() + row.top();
    } else {
        m_targetRow = m_model ? m_model->rowCount() : 0;
    }
    m_dropIndicator->setGeometry(1, indicatorTop, width() - 2, hxSettings::kDropIndicatorHeightPx);
    event->acceptProposedAction();
}

void CustomTableView::dropEvent(QDropEvent *event)
{
    if (!isOwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    if (m_sourceRow != m_targetRow)
        moveRow(m_sourceRow, m_targetRow);
    event->acceptProposedAction();
}

bool CustomTableView::isOwnDrag(const QMimeData *data) const
{
    return data && data->data(rowMimeType()) == m_identity;
}

void CustomTableView::startRowDrag()
{
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setText(m_draggedText);
    data->setData(rowMimeType(), m_identity);
    drag->setMimeData(data);

    QPixmap picture(width(), m_rowHeight);
    picture.fill(kDragPictureBackground);
    QPainter painter(&picture);
    painter.setPen(kDragPictureText);
    painter.drawText(QRect(hxSettings::kDragTextIndentPx, 0, width(), m_rowHeight), Qt::AlignVCenter,
                     m_draggedText);
    painter.end();
    drag->setPixmap(picture);
    drag->setHotSpot(m_hotSpot);

    m_dragRunner(*drag);
}

void CustomTableView::moveRow(int from, int to)
{
    if (!m_model || from == to || to < 0 || to > m_model->rowCount() || !m_model->item(from, 1))
        return;
    // Only the text travels; the owner redraws the rows from its own data on the signal.
    m_model->insertRow(to, {new QStandardItem(QString()), new QStandardItem(m_model->item(from, 1)->text())});
    if (from < to) {
        m_model->removeRow(from);
        selectRow(to - 1);
    } else {
        m_model->removeRow(from + 1);
        selectRow(to);
    }
    renumberRows();
    emit sgRowChange(from, to);
}

void CustomTableView::renumberRows()
{
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_model->setData(m_model->index(row, 0), QString::number(row + 1));
}
