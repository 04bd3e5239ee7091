// The model manager's operations that change the library: add, modify, delete, delete all and
// rename. Each judges the library's answer by what the library holds afterwards, since a change
// can be refused (a hold, the name check, a file in the way) while the call itself says little.
#include "qmodelmgrdlg.h"

#include "ui_qmodelmgrdlg.h"

#include "hxapppaths.h"
#include "hxfileutils.h"
#include "hxmodeluilog.h"
#include "icomparemodel.h"
#include "iwheelctrl.h"
#include "modelfolders.h"
#include "modelmanager.h"
#include "modelsview.h"
#include "modeluiconstants.h"
#include "ioperatordialogs.h"
#include "operatordialogs.h"
#include "qaddmodel.h"
#include "qmodnamedlg.h"
#include "thresholdscale.h"
#include "wheelmodel.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <memory>

// The selection is only a name and can outlive its model, so it is compared with the library.
// Callers take the empty result as already reported and simply return.
QString QModelMgrDlg::selectedModelOrRefuse(const QString &refusal)
{
    const QString name = selectedModel();
    if (name.isEmpty() || !m_pModelManager->modelNames().contains(name)) {
        showMsgBox(QMessageBox::Information, tr("提示"), refusal, 0);
        return QString();
    }
    return name;
}

void QModelMgrDlg::onAddModel()
{
    logAction(tr("按下了添加模板按钮"));
    QAddModel dialog(this);
    prepareDialog(dialog);
    dialog.clearFields();
    dialog.setModelNames(m_pModelManager->modelNames());
    dialog.setWindowTitle(tr("产品信息设置"));
    dialog.setFocus();
    if (OperatorDialogs::instance().runDialog(dialog) != QDialog::Accepted)
        return;

    const QVariantMap values = dialog.values();
    // The entry belongs to this function until the library is seen to hold it; every earlier
    // return frees it.
    std::unique_ptr<WheelModel> entry(m_pModelManager->newModel());
    entry->setDetect(true);
    entry->setName(values.value(QStringLiteral("hubID")).toString());
    entry->setChannel(values.value(QStringLiteral("channels")).toInt());
    entry->setDiameter(values.value(QStringLiteral("diameter")).toDouble());
    entry->setHeight(values.value(QStringLiteral("height")).toDouble());
    entry->setRotate(values.value(QStringLiteral("rotate")).toInt());
    const QString name = entry->getName();

    // True only when the folder is new, which decides below whether a failed add may remove it.
    const bool folderMade = makeModelFolder(name);
    m_pModelManager->addModel(entry.get());
    // Compares the pointer, not just the name: if another model already had this name, getModel()
    // would return that one and the add must count as failed. Once the pointers match, the library
    // owns the entry and release() must follow, or it would be deleted twice.
    if (m_pModelManager->getModel(name) != entry.get()) {
        // A folder that was there before is left alone, and rmdir() removes an empty folder only,
        // so no pictures are lost.
        if (folderMade)
            QDir().rmdir(ModelFolders::ofAppDir(m_pCtrl->appDir()).modelFolder(name));
        reportFailedOperation();
        return;
    }
    (void)entry.release();
    // A failure here is logged but does not undo the add: the model is already in the library and
    // stays usable in memory.
    if (!m_pModelManager->saveModelParam(name))
        qCWarning(hxModelUiLog).noquote() << "add: the options of" << name << "cannot be written";

    showAllModelsInTable();
    emit m_pCtrl->sgModelChanged();
    logAction(QStringLiteral("%1:%2").arg(tr("添加了一个新的模型"), name));
    // Makes the new model the selected one, so the operator can go on to add its pictures.
    onShowModelInfo(name);
    onShowModelPic(name);
    listModels(listedModelNames());
    emit sgAddNewModel(name);
}

bool QModelMgrDlg::makeModelFolder(const QString &name)
{
    const ModelFolders folders = ModelFolders::ofAppDir(m_pCtrl->appDir());
    if (!mayTouchFilesOf(name, "add"))
        return false;
    makeDir(folders.templateRoot());
    const bool made = makeDir(folders.modelFolder(name));
    // makeDir() also gives false for a folder that exists already; only when there is no folder
    // afterwards has it failed.
    if (!made && !QFileInfo(folders.modelFolder(name)).isDir())
        qCWarning(hxModelUiLog).noquote() << "add: the folder" << folders.modelFolder(name) << "cannot be made";
    return made;
}

void QModelMgrDlg::onModifyModel()
{
    const QString name = selectedModelOrRefuse(tr("请选择一个您要修改的型号！"));
    WheelModel *model = name.isEmpty() ? nullptr : m_pModelManager->getModel(name);
    if (!model)
        return;
    // The values go straight into the library's model, so they apply in memory even if storing
    // them fails below.
    model->setHeight(m_form->ModelMgr_model_edit_height->text().toDouble());
    model->setDiameter(m_form->ModelMgr_model_edit_diameter->text().toDouble());
    model->setAddTrain(m_form->checkBox->isChecked());
    // Depends on the box alone, so a model that was already out of training emits the signal
    // again.
    if (!m_form->checkBox->isChecked()) {
        m_bOutOfTraining = true;
        emit sgModifyModel(name);
    }
    // Reverses the conversion in onShowModelInfo(): the slider position becomes a distance again,
    // using the same two limits.
    ICompareModel *compare = model->getCompareModel();
    // Also while the slider is disabled: position 0 then stores the own pictures' largest distance.
    compare->setDisThre(ThresholdScale::threshold(m_form->ModelMgr_horizontalSlider->value(),
                                                  compare->getFalseSampleMinDis(), compare->getTrueSampleDisMax()));
    model->setRotate(m_form->ModelMgr_model_Repet_spinBox->value());

    // Each call stands before "&& stored" so that it runs even after a failure. If the comparison
    // model cannot be saved but the other two steps succeed, those are stored and the result is
    // still false.
    bool stored = saveCompareModel(name);
    stored = m_pModelManager->updateModelInDB(name) && stored;
    stored = m_pModelManager->saveModelParam(name) && stored;
    logAction(QStringLiteral("%1:%2 %3").arg(tr("修改了模板"), name, tr("的参数")));
    if (!stored) {
        qCWarning(hxModelUiLog).noquote() << "modify:" << name << "is changed in memory but not stored whole";
        reportFailedOperation();
        return;
    }
    emit sgShowMsg(tr("修改成功！"));
}

bool QModelMgrDlg::saveCompareModel(const QString &name)
{
    const ModelFolders folders = ModelFolders::ofAppDir(m_pCtrl->appDir());
    if (!mayTouchFilesOf(name, "modify"))
        return false;
    // The model is not tested for null, so callers must have found it in the library first.
    return m_pModelManager->getModel(name)->getCompareModel()->save(hxAppPaths::toCvPath(folders.modelFile(name)));
}

void QModelMgrDlg::onDelModel()
{
    const QString name = selectedModelOrRefuse(tr("请选择一个您要删除的型号"));
    if (name.isEmpty())
        return;
    // Logged before the question, so an attempt that the operator then cancels is on record too.
    logAction(tr("按下了删除模板按钮"));
    const QString question = QStringLiteral("%1 %2 %3").arg(tr("是否删除型号"), name, tr("产品模板"));
    if (!showMsgBox(QMessageBox::Information, tr("提示"), question, 1))
        return;

    m_pModelsView->removeModel(name);
    m_pModelManager->deleteModel(name);
    // Fills the table from the library again, which brings the row back when the deletion was
    // refused.
    showAllModelsInTable();
    if (m_pModelManager->getModel(name)) {
        reportFailedOperation();
        return;
    }
    emit m_pCtrl->sgModelChanged();
    emit sgGenalData(QStringLiteral("removeModel"), name);
    logAction(QStringLiteral("%1:%2").arg(tr("删除了模板"), name));
    listModels(listedModelNames());
    // Drops the selection, which still names the deleted model.
    clearModelInfo();
    emit sgDelOldModel(name);
}

void QModelMgrDlg::onDelAllModels()
{
    // The button's visibility reflects the last setUserLevel() call, while this asks for the level
    // now: 4 is refused, 5 goes on.
    if (m_pCtrl->userLevel() <= hxModelUi::kDeleteAllAboveLevel) {
        qCWarning(hxModelUiLog) << "delete all: refused at user level" << m_pCtrl->userLevel();
        showMsgBox(QMessageBox::Information, tr("提示"), tr("当前用户没有删除所有模板的权限"), 0);
        return;
    }
    if (!showMsgBox(QMessageBox::Warning, tr("警告"), tr("即将删除模板库里的所有模板，是否继续？"), 1))
        return;
    if (!showMsgBox(QMessageBox::Warning, tr("提示"), tr("再次确认，是否全部删除？"), 1))
        return;
    // "NG" stays: detection counts every hub without a model on it.
    const QStringList names = listedModelNames();
    if (names.isEmpty()) {
        showMsgBox(QMessageBox::Warning, tr("提示"), tr("没有模板!!!"), 0);
        return;
    }
    for (const QString &name : names) {
        // The names were copied before the loop, so one may have left the library since.
        if (!m_pModelManager->modelNames().contains(name))
            continue;
        m_pModelsView->removeModel(name);
        m_pModelManager->deleteModel(name);
        showAllModelsInTable();
        // The first refusal ends the run without restoring anything: if B of A, B and C is
        // refused, A is gone while B and C remain.
        if (m_pModelManager->getModel(name)) {
            clearModelInfo();
            reportFailedOperation();
            return;
        }
        emit m_pCtrl->sgModelChanged();
    }
    clearModelInfo();
    showMsgBox(QMessageBox::Warning, tr("提示"), tr("全部删除完成!!!"), 0);
}

void QModelMgrDlg::onChangeModelName()
{
    const QString oldName = selectedModel();
    const WheelModel *model = oldName.isEmpty() ? nullptr : m_pModelManager->getModel(oldName);
    if (!model) {
        showMsgBox(QMessageBox::Information, tr("提示"), tr("请选择一个您要修改的型号！"), 0);
        return;
    }
    QModNamedlg dialog(this);
    prepareDialog(dialog);
    dialog.setThumbnail(hxAppPaths::join(m_pCtrl->appDir(), model->getPicPath()));
    dialog.setOldName(oldName);
    dialog.setModelNames(m_pModelManager->modelNames());
    // An accepted dialog with an empty name counts as a cancel.
    if (OperatorDialogs::instance().runDialog(dialog) != QDialog::Accepted || dialog.newName().isEmpty())
        return;

    const QString newName = dialog.newName();
    m_pModelManager->renameModel(oldName, newName);
    // Success needs both: the new name present and the old one gone. A refused change from A1 to
    // B2 leaves A1 and is reported, and so would be a new name equal to the old.
    if (!m_pModelManager->getModel(newName) || m_pModelManager->getModel(oldName)) {
        reportFailedOperation();
        return;
    }
    showAllModelsInTable();
    emit m_pCtrl->sgModelChanged();
    // The picture list still carries the old name as its selection; showing the model under its
    // new name replaces it.
    onShowModelInfo(newName);
    onShowModelPic(newName);
}
