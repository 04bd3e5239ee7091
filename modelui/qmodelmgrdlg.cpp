/*
 * Builds the window and keeps its table, value fields, picture list and thumbnail in step with the
 * library. A pick in the table runs onShowModelInfo() and then onShowModelPic(). The selection is
 * kept in a property of the picture list, which fillPicList() sets, clearModelInfo() empties and
 * the operations read through selectedModel(). The training workers share the window's members, so
 * the destructor joins them before the views and the form go.
 */
#include "qmodelmgrdlg.h"

#include "ui_qmodelmgrdlg.h"

#include "displaypicture.h"
#include "hxapppaths.h"
#include "hxmodeluilog.h"
#include "hxviewerconstants.h"
#include "icomparemodel.h"
#include "iwheelctrl.h"
#include "modelfolders.h"
#include "modellibconstants.h"
#include "modelmanager.h"
#include "modelsview.h"
#include "modeluiconstants.h"
#include "operatorquestion.h"
#include "progressview.h"
#include "qmythread.h"
#include "qpulpewidget.h"
#include "systemfile.h"
#include "templateimageset.h"
#include "templatethumbnail.h"
#include "thresholdscale.h"
#include "wheelmodel.h"
#include "wholenumbervalidator.h"

#include <QCloseEvent>
#include <QDialog>
#include <QIcon>
#include <QListWidget>
#include <QPixmap>

namespace {

// The library entry that stands for hubs without a model. The table, the count and delete-all
// leave it out, but it stays in the library.
QString noModelName()
{
    return QString::fromLatin1(ModelLib::kNoModelName);
}

} // namespace

QModelMgrDlg::QModelMgrDlg(IWheelCtrl *ctrl, QWidget *parent)
    : QWidget(parent)
    , m_form(std::make_unique<Ui::QModelMgrDlg>())
    , m_pCtrl(ctrl)
{
    m_form->setupUi(this);
    setWindowIcon(QIcon(QString::fromLatin1(hxViewer::kStationIcon)));
    connectButtons();
    m_pPicList = m_form->listWidget;
    // ctrl is used without a null test. The manager and the picture list must be set before
    // setUpModelTable(), which uses both.
    m_pModelManager = m_pCtrl->modelManager();
    setUpTrainingWorkers();
    // The window connects these signals to itself so that a training body can emit them from its
    // worker thread: the call is then queued and the slot touches the widgets on the GUI thread.
    connect(this, &QModelMgrDlg::sgPrograssShow, this, &QModelMgrDlg::onPrograssShow);
    connect(this, &QModelMgrDlg::sgShowMsg, this, &QModelMgrDlg::onShowMessage);
    connect(this, &QModelMgrDlg::sgShowModelMask, this, &QModelMgrDlg::onShowModelMask);
    setUpModelTable();
    m_nMinNum = hxSystemFile::minPictureCount();
    setUpValueFields();
    // Stays hidden until setUserLevel() is called with a high enough level.
    m_form->m_pbDelAll->hide();
}

QModelMgrDlg::~QModelMgrDlg()
{
    // takeItem() passes ownership of the item to the caller, hence the delete.
    while (m_pPicList->count() > 0)
        delete m_pPicList->takeItem(m_pPicList->count() - 1);
    // Clearing a search text emits textChanged and so runs onTextChanged(), which needs the table
    // view and the manager; it therefore comes before the resets below.
    m_form->ModelMgr_find_lineEdit->clear();
    // Joined while both workers still exist: a run that has only just started may not have
    // read anything of the window yet.
    for (QMyThread *worker : {m_pTrainAllThread.get(), m_pTrainThread.get()}) {
        // stop() asks the training body to end at its next check, and wait() has no time limit, so
        // destruction can last as long as the step in progress.
        worker->stop();
        worker->quit();
        worker->wait();
    }
    m_pTrainAllThread.reset();
    m_pTrainThread.reset();
    m_pProgressView.reset();
    m_pModelsView.reset();
    // Finish reports still queued for this window are dropped with it.
    for (; m_trainingsRunning > 0; --m_trainingsRunning)
        m_pModelManager->releaseChanges();
}

// All these buttons share one slot, which finds the operation by object name. A new button needs
// an entry here and in the table of onButtonClicked(), and one in updateLibraryButtons() if it
// changes the library.
void QModelMgrDlg::connectButtons()
{
    for (QPushButton *button : {m_form->m_pbAdd, m_form->m_pbDel, m_form->m_pbMod, m_form->m_pbModName,
                                m_form->m_pbTrain, m_form->m_pbTrainAll, m_form->m_pbAddPic, m_form->m_pbDelAll})
        connect(button, &QPushButton::clicked, this, &QModelMgrDlg::onButtonClicked);
}

void QModelMgrDlg::setUpModelTable()
{
    m_pModelsView = std::make_unique<ModelsView>(m_form->ModelMgr_Models_tableView, m_pModelManager->models());
    m_pModelsView->setExcludeList({noModelName()});
    // Slots run in the order of their connection, so the values and pictures are shown before the
    // thumbnail.
    connect(m_pModelsView.get(), &ModelsView::sgSelectModel, this, &QModelMgrDlg::onShowModelInfo);
    connect(m_pModelsView.get(), &ModelsView::sgSelectModel, this, &QModelMgrDlg::onShowModelPic);
    connect(this, &QModelMgrDlg::sgTrainShowInfo, this, &QModelMgrDlg::onShowModelInfo);
    connect(m_pPicList, &QListWidget::itemDoubleClicked, this, &QModelMgrDlg::onItemDoubleClicked);
}

void QModelMgrDlg::setUpValueFields()
{
    // Moving the slider changes the label only; the threshold reaches the model when
    // onModifyModel() reads the slider.
    connect(m_form->ModelMgr_horizontalSlider, &QSlider::valueChanged, this, &QModelMgrDlg::setValue);
    connect(m_form->ModelMgr_find_lineEdit, &QLineEdit::textChanged, this, &QModelMgrDlg::onTextChanged);
    m_form->ModelMgr_model_edit_height->setValidator(new WholeNumberValidator(this));
    m_form->ModelMgr_model_edit_diameter->setValidator(new WholeNumberValidator(this));
}

void QModelMgrDlg::setUserLevel(int level)
{
    // Level 4 hides the button and level 5 shows it. onDelAllModels() tests the level again by
    // itself.
    m_form->m_pbDelAll->setVisible(level > hxModelUi::kDeleteAllAboveLevel);
}

bool QModelMgrDlg::showMsgBox(int icon, QString title, QString text, int withCancel)
{
        // Any icon value but Warning becomes Information, so 3 (QMessageBox::Critical) shows as
        // Information too.
        const QMessageBox::Icon boxIcon = icon == QMessageBox::Warning ? QMessageBox::Warning : QMessageBox::Information;
    return askOperator(this, boxIcon, title, text, withCancel == 1);
}

void QModelMgrDlg::onButtonClicked()
{
    struct Operation
    {
        const char *button;
        void (QModelMgrDlg::*run)();
    };
    // The names must equal the object names in the form; a click whose name is not found here does
    // nothing.
    static const Operation operations[] = {
        {"m_pbAdd", &QModelMgrDlg::onAddModel},
        {"m_pbDel", &QModelMgrDlg::onDelModel},
        {"m_pbMod", &QModelMgrDlg::onModifyModel},
        {"m_pbModName", &QModelMgrDlg::onChangeModelName},
        {"m_pbTrain", &QModelMgrDlg::onTrainModel},
        {"m_pbTrainAll", &QModelMgrDlg::onTrainAllModels},
        {"m_pbAddPic", &QModelMgrDlg::onAddPic2Model},
        {"m_pbDelAll", &QModelMgrDlg::onDelAllModels},
    };
    // sender() is null when the slot is called directly rather than by a signal; the empty name
    // then matches no operation.
    const QString name = sender() ? sender()->objectName() : QString();
    for (const Operation &operation : operations) {
        if (name == QLatin1String(operation.button)) {
            (this->*operation.run)();
            return;
        }
    }
}

void QModelMgrDlg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Lists again on every show, so changes made to the library while the window was hidden
    // appear. It takes all models, whatever the search field holds.
    if (m_pModelsView && m_pModelManager)
        listModels(listedModelNames());
}

void QModelMgrDlg::closeEvent(QCloseEvent *event)
{
    // A close event arrives accepted, so returning early still closes the window. The flag is set
    // by onModifyModel(): three models taken out of training lead to one sgUpdatedefect at
    // closing, and the next close without such a change emits nothing.
    if (!m_bOutOfTraining)
        return;
    event->accept();
    emit sgUpdatedefect();
    m_bOutOfTraining = false;
}

void QModelMgrDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_form->retranslateUi(this);
    QWidget::changeEvent(event);
}

QStringList QModelMgrDlg::listedModelNames() const
{
    QStringList names = m_pModelManager->modelNames();
    names.removeAll(noModelName());
    return names;
}

void QModelMgrDlg::listModels(const QStringList &names)
{
    m_pModelsView->setModelList(names);
    m_form->ModelMgr_label_Model_number->setText(
        QStringLiteral("%1 %2 %3").arg(tr("共"), QString::number(names.size()), tr("个型号")));
}

void QModelMgrDlg::showAllModelsInTable()
{
    m_pModelsView->update2AllModels(noModelName());
}

void QModelMgrDlg::onTextChanged(QString str)
{
    // Filtering starts from the full list each time, so shortening the text brings models back.
    // The match is a plain, case-sensitive substring: "ab" does not find "AB12", and "A*" looks
    // for a real asterisk.
    QStringList names = listedModelNames();
    if (!str.isEmpty() && str != QLatin1String("*"))
        names = names.filter(str, Qt::CaseSensitive);
    listModels(names);
}

void QModelMgrDlg::onShowModelInfo(QString str)
{
    const WheelModel *model = m_pModelManager->getModel(str);
    if (!model) {
        clearModelInfo();
        return;
    }
    QSlider *slider = m_form->ModelMgr_horizontalSlider;
    // The model shown before may have left the slider disabled.
    slider->setEnabled(true);
    m_form->ModelMgr_model_edit->setText(model->getName());
    // Six significant digits: 123.45678 shows as 123.457. onModifyModel() reads this text back, so
    // a modification stores the rounded value.
    m_form->ModelMgr_model_edit_diameter->setText(QString::number(model->getDiameter(), 'g', 6));
    m_form->ModelMgr_model_edit_height->setText(QString::number(model->getHeight(), 'g', 6));
    m_form->checkBox->setChecked(model->isAddTrain());

    const ICompareModel *compare = model->getCompareModel();
    const double falseMin = compare->getFalseSampleMinDis();
    int percentage = ThresholdScale::percentage(compare->getDisThre(), falseMin, compare->getTrueSampleDisMax());
    m_form->ModelMgr_model_Repet_spinBox->setValue(model->getRotate());
    // Without a usable distance to other models' pictures the scale has no meaning, so the slider
    // is locked at 0 whatever percentage was computed.
    if (!ThresholdScale::adjustable(falseMin)) {
        slider->setEnabled(false);
        percentage = 0;
    }
    // The range comes first because setValue() cuts its argument to the current range: under Qt's
    // default maximum of 99, a percentage of 100 would become 99.
    slider->setRange(0, 100);
    slider->setValue(percentage);
    // Written directly as well, since the slider emits valueChanged only when its position really
    // changes.
    m_form->ModelMgr_Num->setText(QString::number(percentage) + QLatin1Char('%'));

    // This also makes the model the selected one; the count below relies on the refilled list.
    fillPicList(str);
    QString count = QStringLiteral("%1 %2 %3").arg(tr("共"), QString::number(m_pPicList->count()), tr("个图像"));
    // With a minimum of 5, three pictures add the hint to the count, while five pictures or none
    // at all show the count alone.
    if (m_pPicList->count() > 0 && m_pPicList->count() < m_nMinNum)
        count += QStringLiteral(",%1 %2 %3.").arg(tr("图像数量少于"), QString::number(m_nMinNum),
                                                 tr("个,请及时补充训练样本"));
    m_form->label_imgNum->setText(count);
}

void QModelMgrDlg::setValue(int value)
{
    m_form->ModelMgr_Num->setText(QString::number(value) + QLatin1Char('%'));
}

void QModelMgrDlg::onShowModelPic(QString str)
{
    const WheelModel *model = m_pModelManager->getModel(str);
    const QString noPicture = QString::fromLatin1(hxModelUi::kNoPicture);
    // The placeholder serves an unknown model and one without a stored path; only a stored path
    // whose picture does not load leads on to the repair below.
    if (!model || model->getPicPath().isEmpty()) {
        showThumbnail(QPixmap(noPicture));
        return;
    }
    QPixmap picture(hxAppPaths::join(m_pCtrl->appDir(), model->getPicPath()));
    if (!picture.isNull()) {
        showThumbnail(picture);
        return;
    }
    // The stored picture is gone: make it again from the first template picture; the stored path
    // stays as it was.
    const std::vector<cv::Mat> first = model->getTemplateSet()->imagesBy(1);
    // The name becomes part of a file path, so it is checked before anything is written.
    if (!first.empty() && mayTouchFilesOf(str, "thumbnail")) {
        const ModelFolders folders = ModelFolders::ofAppDir(m_pCtrl->appDir());
        QString why;
        if (!writeModelDisplayPicture(folders, str, first.front(), &why))
            qCWarning(hxModelUiLog).noquote() << "thumbnail of" << str << ":" << why;
        // Tried after a failed write too; if nothing can be loaded, the pixmap is null and the
        // placeholder is shown.
        picture.load(folders.displayPicture(str));
    }
    showThumbnail(picture.isNull() ? QPixmap(noPicture) : picture);
}

void QModelMgrDlg::showThumbnail(const QPixmap &picture)
{
    // The picture is stretched to a square: one of 640 by 480 pixels loses its proportions.
    m_form->ModelMgr_modelpic_lable->setPixmap(picture.scaled(hxModelUi::kModelThumbnailSide,
                                                              hxModelUi::kModelThumbnailSide, Qt::IgnoreAspectRatio,
                                                              Qt::FastTransformation));
}

void QModelMgrDlg::fillPicList(QString model)
{
    setPictureListMode();
    m_pPicList->clear();
    // Set before the template set is looked up, so a model without one is still selected, with an
    // empty list.
    m_pPicList->setProperty(hxModelUi::kSelectedModelProperty, model);
    const TemplateImageSet *set = m_pModelManager->templateSet(model);
    if (!set)
        return;
    for (const TemplateItem &item : set->items())
        m_pPicList->addItem(new QListWidgetItem(QIcon(templateThumbnail(item.image)), item.name));
}

void QModelMgrDlg::setPictureListMode()
{
    m_pPicList->setViewMode(QListView::IconMode);
    m_pPicList->setIconSize(QSize(hxModelUi::kPictureIconSide, hxModelUi::kPictureIconSide));
    m_pPicList->setAcceptDrops(false);
}

void QModelMgrDlg::showPictureCount()
{
    m_form->label_imgNum->setText(
        QStringLiteral("%1 %2 %3").arg(tr("共"), QString::number(m_pPicList->count()), tr("个图像")));
}

// After this, operations that need a model refuse until another is shown. The slider's move to 0
// updates the percentage label through setValue(); the rotation count and the picture count label
// keep their contents.
void QModelMgrDlg::clearModelInfo()
{
    m_form->ModelMgr_model_edit->clear();
    m_form->ModelMgr_model_edit_diameter->clear();
    m_form->ModelMgr_model_edit_height->clear();
    m_form->checkBox->setChecked(false);
    showThumbnail(QPixmap(QString::fromLatin1(hxModelUi::kNoPicture)));
    m_form->ModelMgr_horizontalSlider->setValue(0);
    m_pPicList->setProperty(hxModelUi::kSelectedModelProperty, QString());
    m_pPicList->clear();
}

QString QModelMgrDlg::selectedModel() const
{
    // Before a model has been shown the property does not exist, and the invalid QVariant gives an
    // empty text.
    return m_pPicList->property(hxModelUi::kSelectedModelProperty).toString();
}

void QModelMgrDlg::onShowMessage(QString str)
{
    // The notice has no parent, so the finished connection is what frees it. deleteLater() is used
    // because the notice is still emitting at that moment.
    auto *notice = new QPulpewidget;
    notice->showMessage(str);
    notice->placeAt(this);
    connect(notice, &QPulpewidget::finished, notice, &QObject::deleteLater);
}

void QModelMgrDlg::onDeleteShow(QWidget *p)
{
    delete p;
}

void QModelMgrDlg::onTableWidget(int nIndex)
{
    if (nIndex == 1)
        emit sgGenalData(QStringLiteral("tabchange"), 1);
}

void QModelMgrDlg::logAction(const QString &action)
{
    // Takes the user logged in at this moment. A training instead passes the name kept at its
    // start to logActionOf(), so a later change of user does not alter its row.
    logActionOf(m_pCtrl->userName(), action);
}

void QModelMgrDlg::logActionOf(const QString &user, const QString &action)
{
    m_pCtrl->addLog(user + QLatin1Char(':') + action, hxModelUi::kOperatorLogType);
}

void QModelMgrDlg::prepareDialog(QDialog &dialog)
{
    // setWindowFlags() replaces all flags, including those set in the dialog's constructor, so
    // this must come before the dialog is run.
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    dialog.setWindowIcon(QIcon(QString::fromLatin1(hxViewer::kStationIcon)));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAttribute(Qt::WA_ShowModal);
}

bool QModelMgrDlg::mayTouchFilesOf(const QString &name, const char *operation) const
{
    QString why;
    if (ModelFolders::ofAppDir(m_pCtrl->appDir()).mayTouch(name, &why))
        return true;
    qCWarning(hxModelUiLog).noquote() << operation << ": the files of" << name << "are left alone:" << why;
    return false;
}

void QModelMgrDlg::reportFailedOperation()
{
    showMsgBox(QMessageBox::Warning, tr("提示"), tr("型号操作失败，详见日志"), 0);
}

bool QModelMgrDlg::libraryBusy() const
{
    // updateLibraryButtons() must be called after each change of either value, as nothing else
    // carries the state to the buttons.
    return m_bLoadingPictures || m_trainingsRunning > 0;
}

void QModelMgrDlg::updateLibraryButtons()
{
    const bool enabled = !libraryBusy();
    // The two training buttons are left out: pressing the one whose training runs is how the
    // operator stops it.
    for (QPushButton *button : {m_form->m_pbAdd, m_form->m_pbDel, m_form->m_pbMod, m_form->m_pbModName,
                                m_form->m_pbAddPic, m_form->m_pbDelAll})
        button->setEnabled(enabled);
}
