// The model manager's training: the start and cancel of the two runs, their bodies on the
// workers' threads and the progress requests the bodies send to the GUI thread.
#include "qmodelmgrdlg.h"

#include "ui_qmodelmgrdlg.h"

#include "hxviewerconstants.h"
#include "iwheelctrl.h"
#include "modelmanager.h"
#include "modeltrainer.h"
#include "modeluiconstants.h"
#include "progressview.h"
#include "qmythread.h"
#include "trainingreport.h"
#include "wheelmodel.h"

#include <QMessageBox>
#include <QPixmap>

// A run's report as the window takes it: signals and queued calls to the GUI thread, and the stop
// flag of the run's worker.
class WindowTrainingReport : public TrainingReport
{
public:
    // Keeps references only, so the window and the worker must outlive the report, which is a
    // local object of the run's body.
    WindowTrainingReport(QModelMgrDlg &window, const QMyThread &worker)
        : m_window(window)
        , m_worker(worker)
    {
    }

    void progress(const QString &title, const QString &text, int size, int op) override
    {
        emit m_window.sgPrograssShow(title, text, size, op);
    }
    void modelTrained(const QString &name) override { emit m_window.sgTrainShowInfo(name); }
    void maskOfTrainedModel(const QImage &mask) override { emit m_window.sgShowModelMask(mask); }
    void displayPictureWritten(const QString &name, const QString &storedPath) override
    {
        QModelMgrDlg *window = &m_window;
        // The lambda holds its own copies of both strings because it runs in the window's thread
        // after this call has returned. With the window as context object, Qt drops the call if
        // the window is destroyed first.
        QMetaObject::invokeMethod(
            window, [window, name, storedPath] { window->storeDisplayPicture(name, storedPath); },
            Qt::QueuedConnection);
    }
    bool stopRequested() const override { return m_worker.isStopped(); }
    // The timer counts milliseconds from startTraining(): 2500 becomes 2.5.
    double elapsedSeconds() const override { return double(m_window.m_trainTimer.elapsed()) / 1000.0; }

private:
    QModelMgrDlg &m_window;
    const QMyThread &m_worker;
};

void QModelMgrDlg::setUpTrainingWorkers()
{
    m_pTrainAllThread = std::make_unique<QMyThread>(nullptr, hxModelUi::kTrainingWorkerIntervalMs);
    m_pTrainThread = std::make_unique<QMyThread>(nullptr, hxModelUi::kTrainingWorkerIntervalMs);
    // Each run gets the worker it runs on, never through the members the GUI thread resets.
    QMyThread *trainAll = m_pTrainAllThread.get();
    QMyThread *trainOne = m_pTrainThread.get();
    // In this mode one start gives one run of the body, then the finished signal. That keeps each
    // startTraining() paired with one onTrainingFinished().
    trainAll->setRunOnce(true);
    trainAll->setTask([this, trainAll] { runTrainAllModels(*trainAll); });
    trainOne->setRunOnce(true);
    trainOne->setTask([this, trainOne] { runTrainModel(*trainOne); });
    // The dialog is the receiver, so the slot runs in the dialog's thread although the signal
    // comes from the worker. It also arrives after a failed or cancelled run, which is why cleanup
    // belongs there and not in the run bodies.
    for (QMyThread *worker : {m_pTrainAllThread.get(), m_pTrainThread.get()})
        connect(worker, &QThread::finished, this, &QModelMgrDlg::onTrainingFinished);
}

void QModelMgrDlg::onTrainModel()
{
    if (refuseTrainingStart(*m_pTrainThread, *m_pTrainAllThread))
        return;
    const QString name = selectedModel();
    if (name.isEmpty()) {
        showMsgBox(QMessageBox::Information, tr("提示"), tr("请选择一个您要训练的型号！"), 0);
        return;
    }
    // Hands the name to runTrainModel(), which reads it on the worker's thread; it must be set
    // before the start.
    m_strTrainModel = name;
    startTraining(*m_pTrainThread);
}

// Asks for confirmation only after the check for running workers, so the operator is not
// questioned about a run that cannot start.
void QModelMgrDlg::onTrainAllModels()
{
    if (refuseTrainingStart(*m_pTrainAllThread, *m_pTrainThread))
        return;
    if (!showMsgBox(QMessageBox::Warning, tr("提示"),
                    tr("将对所有型号模板进行重新训练，期间系统的检测功能将不能正常运行直到模板训练完成，全部重新训练模板将需要很长时间，"
                       "期间将不能进行其他工作，是否继续执行？"),
                    1))
        return;
    startTraining(*m_pTrainAllThread);
}

// Returns true when either worker is running, and the caller must then give up. Starting a run
// that is already active asks that run to stop; if only the other worker is active, it is left
// alone and the start is merely refused.
bool QModelMgrDlg::refuseTrainingStart(QMyThread &own, const QMyThread &other)
{
    if (own.isRunning()) {
        own.stop();
        own.quit();
    } else if (!other.isRunning()) {
        return false;
    }
    emit sgShowMsg(tr("训练模板线程未退出，请稍等"));
    return true;
}

void QModelMgrDlg::startTraining(QMyThread &worker)
{
    // Taken here and released on the GUI thread when the worker has finished: no model the run
    // reads goes away or changes its name meanwhile.
    m_pModelManager->holdChanges();
    // Counted before the start, so that the finished signal finds a run to count down. Two runs
    // would need two finished signals to bring the count back to 0.
    ++m_trainingsRunning;
    updateLibraryButtons();
    // Copied before the start, so that the log entry written at the end names the user who started
    // the run.
    m_trainingUser = m_pCtrl->userName();
    m_trainTimer.start();
    // A stop left by an earlier cancel would otherwise be seen by the new run at once, since a
    // run-once worker does not clear the flag itself.
    worker.clearStop();
    worker.start(QThread::InheritPriority);
}

// Undoes one startTraining(): one hold on the library is released for each run counted. With a
// count of 0 there is no hold to give back.
void QModelMgrDlg::onTrainingFinished()
{
    if (m_trainingsRunning == 0)
        return;
    --m_trainingsRunning;
    m_pModelManager->releaseChanges();
    updateLibraryButtons();
}

// Sets the stop flag of both workers, whichever is running. On an idle worker the flag stays set
// until startTraining() clears it. The run ends only when its body polls the flag.
void QModelMgrDlg::onProgassCancel()
{
    for (QMyThread *worker : {m_pTrainThread.get(), m_pTrainAllThread.get()}) {
        worker->stop();
        worker->quit();
    }
}

// Here `model` is the kind of request, not a model. `size` is the total for ProgressOpen and the
// current position for ProgressValue; the other kinds ignore it. The view is created by the first
// request and reused by later ones, so its cancel signal is connected once.
void QModelMgrDlg::onPrograssShow(QString title, QString strValue, int size, int model)
{
    if (!m_pProgressView) {
        m_pProgressView = std::make_unique<ProgressView>(this);
        m_pProgressView->setCancelable(true);
        connect(m_pProgressView.get(), &ProgressView::cancel, this, &QModelMgrDlg::onProgassCancel);
    }
    switch (model) {
    case hxModelUi::ProgressOpen:
        m_pProgressView->show(title, strValue, size, QString::fromLatin1(hxViewer::kStationIcon));
        break;
    case hxModelUi::ProgressValue:
        m_pProgressView->setValue(size);
        break;
    case hxModelUi::ProgressLabel:
        m_pProgressView->setLabelText(strValue);
        break;
    case hxModelUi::ProgressClose:
        m_pProgressView->close();
        break;
    case hxModelUi::ProgressMessage:
        showMsgBox(QMessageBox::Information, tr("提示"), strValue, 0);
        break;
    default:
        break;
    }
}

void QModelMgrDlg::onShowModelMask(QImage image)
{
    showThumbnail(QPixmap::fromImage(image));
}

void QModelMgrDlg::storeDisplayPicture(const QString &name, const QString &storedPath)
{
    // The call was queued, so the model is looked up by name only now; if it is gone, nothing is
    // stored. The path must be in the model before the database update.
    WheelModel *model = m_pModelManager->getModel(name);
    if (!model)
        return;
    model->setPicPath(storedPath);
    m_pModelManager->updateModelInDB(name);
}

void QModelMgrDlg::runTrainModel(const QMyThread &worker)
{
    const QString name = m_strTrainModel;
    WindowTrainingReport report(*this, worker);
    // A run that returns false leaves no entry in the action log and keeps the stored name.
    if (!ModelTrainer(*m_pModelManager, m_pCtrl->appDir(), report).trainOne(name))
        return;
    logActionOf(m_trainingUser, tr("训练了模板:%1").arg(name));
    m_strTrainModel.clear();
}

void QModelMgrDlg::runTrainAllModels(const QMyThread &worker)
{
    WindowTrainingReport report(*this, worker);
    if (!ModelTrainer(*m_pModelManager, m_pCtrl->appDir(), report).retrainAll())
        return;
    // The number logged is the count of model names in the library at the end of the run.
    logActionOf(m_trainingUser, tr("对全部模板进行了重新训练，共%1个模板").arg(m_pModelManager->modelNames().size()));
}
