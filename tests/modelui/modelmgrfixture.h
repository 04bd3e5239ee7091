#pragma once

#include "qmodelmgrdlg.h"
#include "scriptedoperatordialogs.h"
#include "tempappdir.h"
#include "widgettestkit.h"

#include <opencv2/core.hpp>

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPushButton;
class WheelCtrl;
class WheelModel;

// A model manager window over the real data controller on a temporary application directory,
// with the operator's dialogs scripted. The controller's user is "admin" at level 5.
class ModelMgrTest : public WidgetTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a model through the library, with its folder and `pictures` template pictures in it
    // (grey `side`-pixel hubs of `spokes` spokes), as the window's add and picture batches leave it.
    WheelModel &addModel(const QString &name, int pictures = 0, int spokes = 5, int side = 240);
    // The same with these pictures, written as "<name>_<i>.png".
    WheelModel &addModel(const QString &name, const std::vector<cv::Mat> &pictures);
    // Writes `picture` as a file outside the library, for the file dialog to hand over.
    QString pictureFile(const QString &fileName, const cv::Mat &picture) const;
    // A grey hub picture of `side` pixels.
    static cv::Mat hubPicture(int spokes, int side, uint64_t seed = 1);

    // Makes `name` the selected model as a click on its table row does.
    void select(const QString &name);
    // Clicks the window's button of that object name.
    void click(const char *button);
    QPushButton *button(const char *name) const;
    // The answer that fills the new-model dialog and presses its OK button.
    static ScriptedOperatorDialogs::DialogAnswer newModel(const QString &hubId,
                                                          const QString &diameter = QStringLiteral("450"),
                                                          const QString &height = QStringLiteral("200"),
                                                          const QString &rotate = QStringLiteral("5"));
    // The answer that types `name` into the rename dialog and presses its OK button.
    static ScriptedOperatorDialogs::DialogAnswer newName(const QString &name);

    // The texts of the pop-up notices shown now.
    static QStringList popUps();
    // The texts of the questions put to the operator so far.
    QStringList questionTexts() const;
    // The log rows of the result database, in order.
    QStringList logRows() const;
    // Names of the library's table rows, sorted.
    QStringList tableRows() const;
    // A widget of the window's form.
    template <typename T>
    T *widget(const char *name) const;

    TempAppDir appDir;
    std::unique_ptr<ScopedOperatorDialogs> dialogs;
    std::unique_ptr<WheelCtrl> ctrl;
    std::unique_ptr<QModelMgrDlg> window;
};

template <typename T>
T *ModelMgrTest::widget(const char *name) const
{
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}
