// The model manager's template pictures: adding picture files to the selected model and deleting
// one picture by a double click on it.
#include "qmodelmgrdlg.h"

#include "ui_qmodelmgrdlg.h"

#include "hxmodeluilog.h"
#include "hxviewerconstants.h"
#include "icomparemodel.h"
#include "iwheelctrl.h"
#include "iwheelmodel.h"
#include "modelmanager.h"
#include "modeluiconstants.h"
#include "progressview.h"
#include "templateimageset.h"
#include "templatepictureimport.h"
#include "templatethumbnail.h"

#include <QCoreApplication>
#include <QIcon>
#include <QListWidget>
#include <QMessageBox>

// Imports the chosen files one by one on the GUI thread. The first failure ends the batch, and the
// pictures added before it stay in the model.
void QModelMgrDlg::onAddPic2Model()
{
    const QString name = selectedModelOrRefuse(tr("请选择一个您要追加图像的型号！"));
    if (name.isEmpty())
        return;
    const QStringList files = ProgressView::getOpenFileNames(QStringLiteral("%1 Add Picture").arg(name),
                                                             QString::fromLatin1(hxModelUi::kPictureFileFilter),
                                                             m_strLastPicDir);
    if (files.isEmpty())
        return;
    m_strLastPicDir = files.first();
    // Taken before the import, so that the check after the loop can tell whether this batch gave
    // the model its first pictures.
    const int countBefore = m_pCtrl->model(name)->templateCount();

    // The loop below processes events between files, so other slots can run in the middle of the
    // batch. The flag stays up for that whole time, and the buttons are updated after each change
    // of it.
    m_bLoadingPictures = true;
    updateLibraryButtons();
    {
        ProgressView progress(tr("加载图像"), tr("图像加载中,请稍后....."), files.size(),
                              QString::fromLatin1(hxViewer::kStationIcon));
        int added = 0;
        for (const QString &file : files) {
            if (!addPicToModel(file, name)) {
                emit sgShowMsg(tr("添加失败，不能添加带检测背景的图片作为模板！！！"));
                break;
            }
            progress.setValue(++added);
            QCoreApplication::processEvents();
        }
        // Looked up again because events ran since the first lookup. The spoke count is estimated
        // only when the batch starts the set: 0 pictures before and 3 after does it, 3 before and
        // 5 after does not. If anything was added, files.first() was, since the loop stops at the
        // first failure.
        const IWheelModel *model = m_pCtrl->model(name);
        if (model && countBefore <= 0 && model->templateCount() > 0)
            estimateSpokeCount(files.first(), name);
        progress.setLabelText(tr("加载完成"));
        QCoreApplication::processEvents();
    }
    m_bLoadingPictures = false;
    updateLibraryButtons();
}

// Returns false both when the model is gone and when the import refuses the file. The reason goes
// to the log only; telling the operator is left to the caller.
bool QModelMgrDlg::addPicToModel(QString path, QString model)
{
    IWheelModel *entry = m_pCtrl->model(model);
    if (!entry) {
        qCWarning(hxModelUiLog).noquote() << "add picture" << path << ": the model" << model << "is gone";
        return false;
    }
    ImportedPicture imported;
    QString why;
    if (!TemplatePictureImport(m_pCtrl->appDir()).import(path, *entry, &imported, &why)) {
        qCWarning(hxModelUiLog).noquote() << "add picture" << path << "to" << model << ":" << why;
        return false;
    }
    // The operator may have picked another model meanwhile: its list stays as it is.
    if (selectedModel() == model) {
        // The list widget takes ownership of the new item.
        m_pPicList->addItem(new QListWidgetItem(QIcon(templateThumbnail(imported.picture)), imported.name));
        setPictureListMode();
        showPictureCount();
    }
    return true;
}

void QModelMgrDlg::estimateSpokeCount(const QString &file, const QString &model)
{
    const IWheelModel *entry = m_pCtrl->model(model);
    // The picture the import read from the file: the first of the set it started.
    const std::vector<cv::Mat> first = entry->getTemplateSet()->imagesBy(1);
    ICompareModel *compare = entry->getCompareModel();
    // An empty set is given the value -1, so it shares the branch of a failed estimate, and
    // front() is never called on an empty vector. An estimate of 0 passes the check and is stored.
    const int spokes = first.empty() ? -1 : compare->estimateRepeatNum(first.front());
    if (spokes < 0) {
        // A negative estimate is no count: the model keeps the one it has (0 while unset).
        qCWarning(hxModelUiLog).noquote() << "spoke count of" << model << "not found in" << file
                                          << QStringLiteral("(estimate %1)").arg(spokes);
        return;
    }
    compare->setRepeatNum(spokes);
    m_form->ModelMgr_model_Repet_spinBox->setValue(spokes);
}

void QModelMgrDlg::onItemDoubleClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    if (libraryBusy()) {
        emit sgShowMsg(tr("模板库正忙（训练或加载图像中），请稍后再试"));
        return;
    }
    const QString model = selectedModel();
    const QString picture = item->text();
    if (!showMsgBox(QMessageBox::Warning, tr("模板图片删除"), tr("确定删除该图像?"), 1))
        return;
    if (TemplateImageSet *set = m_pModelManager->templateSet(model))
        set->remove(picture);
    // Deleting a QListWidgetItem also takes it out of its list, so the count is shown only after
    // this.
    delete item;
    showPictureCount();
}
