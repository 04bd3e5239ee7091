/*
 * Presents wheel models as a table, one per row, with the columns chosen by header keys. The rows
 * are a list of names kept apart from the name-to-model map, which is held by pointer; each cell
 * looks its model up there by name. When the map gains or loses models, one of the reset, drop or
 * remove methods has to bring the rows back in step. Edits go straight to the model object and are
 * announced to the views.
 */
#include "modelsmodel.h"

#include "modeluiconstants.h"
#include "systemfile.h"
#include "wheelmodel.h"

#include <QColor>

namespace {

// Colour chip of the "modelID" column by IWheelModel::modelState.
const QColor kSeparatingChip(12, 158, 34);
const QColor kUntrainedChip(207, 213, 77);
const QColor kNotSeparatingChip(239, 32, 32);
const QColor kUnknownStateChip(255, 255, 255);
// Text of a model with too few template pictures, and of the others.
const QColor kFewPicturesText(255, 0, 0);
const QColor kNormalText(0, 0, 0);
// Background of a model that takes no part in training.
const QColor kOutOfTrainingBackground(250, 250, 0, 50);

QColor stateChip(int state)
{
    switch (state) {
    case 0:
        return kSeparatingChip;
    case 1:
        return kUntrainedChip;
    case 2:
        return kNotSeparatingChip;
    default:
        return kUnknownStateChip;
    }
}

QString key(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

} // namespace

// A null map gives an empty table; otherwise the rows start as all keys in ascending order. The
// minimum picture count is read here once, not on each repaint.
ModelsModel::ModelsModel(const QStringList &headerKeys, QMap<QString, WheelModel *> *models)
    : m_models(models)
    , m_rows(models ? models->keys() : QStringList())
    , m_headerKeys(headerKeys)
    , m_minNum(hxSystemFile::minPictureCount())
{
}

int ModelsModel::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return m_rows.size();
}

int ModelsModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return m_headerKeys.size();
}

// The model column answers several roles, the other known columns display text only. An unknown
// column key, or a row whose model has left the map, yields an empty variant.
QVariant ModelsModel::data(const QModelIndex &index, int role) const
{
    const IWheelModel *model = entryAt(index);
    if (!model || index.column() >= m_headerKeys.size())
        return QVariant();
    const QString &column = m_headerKeys.at(index.column());
    if (column == key(hxModelUi::kColumnModel))
        return modelColumnData(*model, role);
    if (role != Qt::DisplayRole)
        return QVariant();
    if (column == key(hxModelUi::kColumnModelName))
        return model->getName();
    if (column == key(hxModelUi::kColumnCount))
        return model->getCount();
    return QVariant();
}

QVariant ModelsModel::modelColumnData(const IWheelModel &model, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return model.getName();
    case Qt::DecorationRole:
        return stateChip(model.modelState());
    case Qt::ForegroundRole: {
        const int pictures = model.templateCount();
        // A model with no pictures at all keeps the normal colour: with a minimum of 5, counts 1
        // to 4 are red, while 0 and 5 are black.
        return pictures > 0 && pictures < m_minNum ? kFewPicturesText : kNormalText;
    }
    case Qt::BackgroundRole:
        // The empty variant leaves the background to the view.
        return model.isAddTrain() ? QVariant() : QVariant(kOutOfTrainingBackground);
    default:
        return QVariant();
    }
}

QVariant ModelsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headerKeys.size())
        return QVariant();
    const QString &column = m_headerKeys.at(section);
    if (column == key(hxModelUi::kColumnModel) || column == key(hxModelUi::kColumnModelName))
        return tr("型号");
    if (column == key(hxModelUi::kColumnCount))
        return tr("数量");
    return QVariant();
}

Qt::ItemFlags ModelsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !m_checkable)
        return QAbstractTableModel::flags(index);
    // Replaces the default flags, so cells cannot be selected in checkable mode.
    return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}

bool ModelsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    IWheelModel *model = entryAt(index);
    if (!model || index.column() != 0)
        return false;
    if (role == Qt::DisplayRole) {
        model->setName(value.toString());
        emit dataChanged(index, index);
        return true;
    }
    if (role == Qt::CheckStateRole || role == Qt::UserRole) {
        // Toggles the flag whatever value is passed, so a second call restores the earlier state.
        model->setDetect(!model->isDetect());
        emit dataChanged(index, index);
        emit sgChangeState(m_rows.at(index.row()));
        return true;
    }
    return false;
}

void ModelsModel::setCheckable(bool checkable)
{
    m_checkable = checkable;
}

void ModelsModel::setModels(const QStringList &names)
{
    resetRows(names);
}

void ModelsModel::resetAllModels()
{
    resetRows(m_models ? m_models->keys() : QStringList());
}

void ModelsModel::resetAllModelsExcept(const QString &name)
{
    QStringList names = m_models ? m_models->keys() : QStringList();
    names.removeAll(name);
    resetRows(names);
}

// Keeps the present order and any narrowed choice of rows, unlike resetAllModels, which lists the
// whole map again. With a null map no row stays.
void ModelsModel::dropMissingModels()
{
    QStringList kept;
    for (const QString &name : qAsConst(m_rows)) {
        if (m_models && m_models->contains(name))
            kept.append(name);
    }
    resetRows(kept);
}

void ModelsModel::refreshAll()
{
    // The argument is m_rows itself; the self-assignment in resetRows is harmless, and the reset
    // makes the views read every cell again.
    resetRows(m_rows);
}

// Removes the table row only and leaves the map alone; an unlisted name is ignored.
void ModelsModel::removeModel(const QString &name)
{
    const int row = m_rows.indexOf(name);
    if (row < 0)
        return;
    // Announced, so no view keeps indexes of rows that have moved up.
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

QString ModelsModel::modelAt(int row) const
{
    // A row outside the table, such as -1, gives a null string.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QString();
}

void ModelsModel::onValueChange(QString name)
{
    if (!m_models || !m_models->contains(name) || m_headerKeys.isEmpty())
        return;
    for (int row = 0; row < m_rows.size(); ++row) {
        // Covers the full width: with 3 columns, indexes 0 to 2. The check for empty header keys
        // above keeps the last column from becoming -1.
        if (m_rows.at(row) == name)
            emit dataChanged(index(row, 0), index(row, m_headerKeys.size() - 1));
    }
}

IWheelModel *ModelsModel::entryAt(const QModelIndex &index) const
{
    if (!index.isValid() || !m_models || index.row() >= m_rows.size())
        return nullptr;
    // value() does not insert a missing name, as operator[] would do in the shared map; a stale
    // row gives null, which the callers check.
    return m_models->value(m_rows.at(index.row()), nullptr);
}

void ModelsModel::resetRows(const QStringList &names)
{
    // The names must change between these two calls, so that views drop their old indexes and
    // selection.
    beginResetModel();
    m_rows = names;
    endResetModel();
}
