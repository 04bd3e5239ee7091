/*
 * Wires a table view to a ModelsModel. The constructor creates the item model, links its signals
 * in both directions and sets up the view; most other methods only forward a row change to the
 * item model. The exclusion list is kept here and filters setModelList alone, and a click comes
 * back as a model name looked up by row.
 */
#include "modelsview.h"

#include "modelsmodel.h"
#include "modeluiconstants.h"

#include <QHeaderView>
#include <QTableView>

ModelsView::ModelsView(QTableView *view, QMap<QString, WheelModel *> *models)
{
    const QStringList headerKeys = view ? view->property(hxModelUi::kHeaderProperty).toStringList() : QStringList();
    m_model = std::make_unique<ModelsModel>(headerKeys, models);
    // Connected before the view is checked, so value and state changes still pass through a
    // controller made without a view.
    connect(m_model.get(), &ModelsModel::sgChangeState, this, &ModelsView::sgItemStateChange);
    connect(this, &ModelsView::sgValueChange, m_model.get(), &ModelsModel::onValueChange);
    if (!view)
        return;
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->setModel(m_model.get());
    view->horizontalHeader()->setStretchLastSection(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(view, &QTableView::clicked, this, &ModelsView::SlotListViewItem);
}

// The view lets go of the item model by itself when the model is destroyed.
ModelsView::~ModelsView() = default;

void ModelsView::setModelList(QStringList names)
{
    // Repeats of a name that is not excluded stay in the list and become separate rows.
    for (const QString &excluded : qAsConst(m_excluded))
        names.removeAll(excluded);
    m_model->setModels(names);
}

void ModelsView::setExcludeList(const QStringList &names)
{
    // Rows already shown stay as they are.
    m_excluded = names;
}

void ModelsView::setCheckable(bool checkable)
{
    m_model->setCheckable(checkable);
}

void ModelsView::removeModel(const QString &name)
{
    m_model->removeModel(name);
}

void ModelsView::update2AllModels()
{
    m_model->resetAllModels();
}

void ModelsView::update2AllModels(QString strExp)
{
    m_model->resetAllModelsExcept(strExp);
}

void ModelsView::updateModels()
{
    m_model->dropMissingModels();
}

void ModelsView::update2CurrentModels()
{
    m_model->refreshAll();
}

void ModelsView::SlotListViewItem(QModelIndex index)
{
    emit sgSelectModel(m_model->modelAt(index.row()));
}
