#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>

class IWheelCtrl;
class ModelManager;
class ModelsView;
class ProgressView;
class QDialog;
class QListWidget;
class QListWidgetItem;
class QMyThread;
class QPixmap;

namespace Ui {
class QModelMgrDlg;
}

// The model manager window: lists the library's models, shows the values, template pictures,
// distance threshold and thumbnail of the model the operator picks, and runs the operations that
// change the library (add, modify, rename, delete, delete all), a model's template pictures (add,
// delete by double click) and its training (one model, or all of them again, on a worker thread
// each, with a progress dialog). The selected model is the picture list's property "model" (""
// or missing: none). One training runs at a time, with the library held against changes; while
// it runs or a picture batch loads, the buttons that change the library are disabled and a
// double-click delete is refused with a pop-up. GUI thread, except the training bodies.
class QModelMgrDlg : public QWidget
{
    Q_OBJECT

public:
    // ctrl: the data controller, not owned; it must outlive the window. The main window passes no
    // parent.
    QModelMgrDlg(IWheelCtrl *ctrl, QWidget *parent);
    ~QModelMgrDlg() override;

    // Shows the delete-all button for a level above 4 and hides it otherwise.
    void setUserLevel(int level);
    // A message box with icon 1 (QMessageBox::Information) or 2 (QMessageBox::Warning), OK
    // ("确认") and, when withCancel is 1, Cancel ("取消"); true exactly when the operator pressed OK.
    bool showMsgBox(int icon, QString title, QString text, int withCancel);
    // Empties the values and the picture list and shows the no-picture thumbnail: no model is
    // selected afterwards.
    void clearModelInfo();
    // Shows the template pictures of `model`, which becomes the selected model.
    void fillPicList(QString model);
    // Adds the picture file `path` to the template pictures of `model` (see TemplatePictureImport)
    // and, while the list shows that model, to the picture list. False, logged, when the model is
    // not in the library or the import refuses the file.
    bool addPicToModel(QString path, QString model);

signals:
    // A progress request of a training run (hxModelUi::ProgressOp in `model`), handled on the GUI
    // thread.
    void sgPrograssShow(QString title, QString strValue, int size, int model);
    // A model finished training: the window shows it.
    void sgTrainShowInfo(QString str);
    // A pop-up notice over the window.
    void sgShowMsg(QString);
    // ("removeModel", name) after a single delete.
    void sgGenalData(QVariant nType, QVariant nData);
    // A modification took the model out of training.
    void sgModifyModel(QString str);
    // The window closed after one or more models were taken out of training.
    void sgUpdatedefect();
    // A model was added; the main window adds its positioning task.
    void sgAddNewModel(QString strName);
    // A model was deleted alone; the main window removes its positioning task.
    void sgDelOldModel(QString strName);
    // Declared for the window's users; never emitted (a rename tells the main window nothing).
    void sgModeModeName(QString strOld, QString strNew);
    // The ring mask of a model the retrain-all run has finished.
    void sgShowModelMask(QImage image);

public slots:
    void onAddPic2Model();
    void onModifyModel();
    void onDelModel();
    void onAddModel();
    // Starts training the selected model.
    void onTrainModel();
    // Starts retraining every model, after the operator confirmed.
    void onTrainAllModels();
    // Deletes the picture of `item` from the selected model, after the operator confirmed.
    void onItemDoubleClicked(QListWidgetItem *item);
    // Handles one progress request of a training run.
    void onPrograssShow(QString title, QString strValue, int size, int model);
    // The slider moved: the percentage label follows.
    void setValue(int value);
    void onDelAllModels();
    void onChangeModelName();
    // The operator cancelled the progress dialog: both trainings stop at their next check.
    void onProgassCancel();
    // Emits sgGenalData("tabchange", 1) for index 1.
    void onTableWidget(int nIndex);
    // Lists the models whose names contain `str` ("" or "*": all), "NG" left out.
    void onTextChanged(QString str);
    // Shows the values, threshold and pictures of the model `str`, which becomes the selected
    // model; a name the library does not hold clears the display.
    void onShowModelInfo(QString str);
    // Shows the display picture of the model `str` in the thumbnail.
    void onShowModelPic(QString str);
    // Shows a trained model's ring mask in the thumbnail.
    void onShowModelMask(QImage image);

private slots:
    void onShowMessage(QString str);
    void onDeleteShow(QWidget *p);
    // A training worker ended: the library's hold goes and its buttons come back.
    void onTrainingFinished();

protected slots:
    // Runs the operation of the button that was clicked, found by its object name.
    void onButtonClicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class WindowTrainingReport;

    void connectButtons();
    void setUpTrainingWorkers();
    void setUpModelTable();
    void setUpValueFields();

    QString selectedModel() const;
    // The selected model when the library holds it; otherwise tells the operator `refusal` and
    // gives an empty text.
    QString selectedModelOrRefuse(const QString &refusal);
    // Every library model but "NG", in the library's order.
    QStringList listedModelNames() const;
    // Lists `names` in the model table and counts them in the count label.
    void listModels(const QStringList &names);
    // Every library model but "NG" in the table; the count label stays.
    void showAllModelsInTable();
    void showThumbnail(const QPixmap &picture);
    void showPictureCount();
    void setPictureListMode();
    // A type-5 log row of the logged-in user: the user's name, ":" and `action`.
    void logAction(const QString &action);
    // The same for `user`; any thread.
    void logActionOf(const QString &user, const QString &action);
    // The style every dialog of the window runs with.
    void prepareDialog(QDialog &dialog);
    // Tells the operator that a library operation failed (the library logged why).
    void reportFailedOperation();
    // Whether the model's folder and files may be written (the name keeps them inside the
    // library); logs `operation` and why not.
    bool mayTouchFilesOf(const QString &name, const char *operation) const;
    // Makes the template root and the model's folder; true when the model's folder was made now.
    bool makeModelFolder(const QString &name);
    // Saves the model's comparison model into its folder; false (logged) when it may not or cannot.
    bool saveCompareModel(const QString &name);
    // Sets the model's spoke count from the picture file that started its picture set.
    void estimateSpokeCount(const QString &file, const QString &model);

    // The training bodies, on their workers' threads.
    void runTrainModel(const QMyThread &worker);
    void runTrainAllModels(const QMyThread &worker);
    // Refuses a start while a training runs: `own` is stopped when it is the one; true when
    // refused (with the busy pop-up).
    bool refuseTrainingStart(QMyThread &own, const QMyThread &other);
    // Holds the library and starts `worker`.
    void startTraining(QMyThread &worker);
    // A training wrote the model's display picture: its stored path follows, in the table too.
    void storeDisplayPicture(const QString &name, const QString &storedPath);

    // A picture batch loads or a training runs.
    bool libraryBusy() const;
    // The buttons that change the library follow libraryBusy().
    void updateLibraryButtons();

    std::unique_ptr<Ui::QModelMgrDlg> m_form;
    IWheelCtrl *m_pCtrl;
    std::unique_ptr<QMyThread> m_pTrainAllThread;
    std::unique_ptr<QMyThread> m_pTrainThread;
    ModelManager *m_pModelManager = nullptr;
    std::unique_ptr<ModelsView> m_pModelsView;
    QListWidget *m_pPicList = nullptr;
    int m_nMinNum = 5;
    // The model the train-one worker trains: set before it starts, cleared by it at its normal end.
    QString m_strTrainModel;
    QString m_strLastPicDir;
    bool m_bOutOfTraining = false;
    std::unique_ptr<ProgressView> m_pProgressView;
    bool m_bLoadingPictures = false;
    // Started with each training; both runs read it.
    QElapsedTimer m_trainTimer;
    // Who started the training that runs, for its log row.
    QString m_trainingUser;
    // Trainings started and not yet reported finished, each holding the library once.
    int m_trainingsRunning = 0;
};
