/*
 * Runs ProgressView against real Qt widgets and checks the QProgressDialog it makes. The training
 * form takes a parent window, stays hidden until show() and reports an operator's cancel; the
 * loading form takes its texts in the constructor and is visible at once. Most tests find the
 * dialog as a child of the fixture's window, call the view, and then read the dialog's own state.
 * The last test covers the static file picker, whose answers come from scripted operator dialogs.
 */
#include "progressview.h"

#include "scriptedoperatordialogs.h"
#include "widgettestkit.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

const QString kIcon = QStringLiteral(":/image/vemtor");

// The loading form gets no parent, so it cannot be reached through the fixture's window. Hidden
// top-level widgets are searched too, so null means the dialog is gone and not merely closed.
QProgressDialog *topLevelProgressDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QProgressDialog *>(widget))
            return dialog;
    }
    return nullptr;
}

// A child of a hidden dialog does not count as visible, so this finds a button only while the
// dialog is shown.
QPushButton *shownCancelButton(QProgressDialog &dialog)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->isVisible())
            return button;
    }
    return nullptr;
}

class ProgressViewTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first. If the window cannot be shown, the fatal assertion keeps the
        // test body from running.
        WidgetTest::SetUp();
        ASSERT_TRUE(showWidget(window));
    }

    // The dialog of the training form made over the test's window.
    QProgressDialog &trainingDialog()
    {
        auto *dialog = window.findChild<QProgressDialog *>();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }

    // Views are mostly locals of a test body, so they go before this window, which still exists
    // for checks after a view is deleted.
    QWidget window;
};

TEST_F(ProgressViewTest, TrainingFormOpensTakesValuesAndLabelsAndCloses)
{
    ProgressView view(&window);
    QProgressDialog &dialog = trainingDialog();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));

    view.setCancelable(true);
    EXPECT_TRUE(view.show(QStringLiteral("模板训练进度"), QStringLiteral("模板正在准备请稍后....."), 5, kIcon));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("模板训练进度"));
    EXPECT_EQ(dialog.labelText(), QStringLiteral("模板正在准备请稍后....."));
    EXPECT_EQ(dialog.maximum(), 5);

    EXPECT_TRUE(view.setValue(2));
    EXPECT_EQ(dialog.value(), 2);
    // The range ends at 5, so the bar ignores 6 and stays at 2, yet the call still reports
    // success.
    EXPECT_TRUE(view.setValue(6)) << "outside the range";
    EXPECT_EQ(dialog.value(), 2);
    view.setLabelText(QStringLiteral("A的模板 正在获取特征值,请稍后...."));
    EXPECT_EQ(dialog.labelText(), QStringLiteral("A的模板 正在获取特征值,请稍后...."));

    QSignalSpy cancelled(&view, &ProgressView::cancel);
    EXPECT_TRUE(view.close());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(cancelled.count(), 0) << "closing on request is no cancel";
    EXPECT_TRUE(view.close()) << "closing a hidden dialog does nothing";

    view.show(QStringLiteral("模板更新进度"), QString(), 3, kIcon);
    EXPECT_TRUE(dialog.isVisible());
    // One below the minimum is Qt's value for a reset bar, so the 2 of the earlier run must not be
    // left over.
    EXPECT_EQ(dialog.value(), dialog.minimum() - 1) << "a new run starts with an empty bar";
    view.setValue(3);
    EXPECT_FALSE(dialog.isVisible()) << "the maximum ends the run";
}

TEST_F(ProgressViewTest, CancelButtonOnlyWhenCancelable)
{
    ProgressView view(&window);
    QProgressDialog &dialog = trainingDialog();
    view.show(QStringLiteral("t"), QString(), 5, kIcon);
    EXPECT_EQ(shownCancelButton(dialog), nullptr);

    view.setCancelable(true);
    // The dialog is shown again after the setting changed; the test does not rely on a change
    // reaching a dialog already on screen.
    view.show(QStringLiteral("t"), QString(), 5, kIcon);
    QPushButton *cancelButton = shownCancelButton(dialog);
    ASSERT_NE(cancelButton, nullptr);
    EXPECT_EQ(cancelButton->text(), QStringLiteral("取消"));
}

TEST_F(ProgressViewTest, OperatorCancelIsRelayedOnceAndHidesTheDialog)
{
    ProgressView view(&window);
    QProgressDialog &dialog = trainingDialog();
    view.setCancelable(true);
    QSignalSpy cancelled(&view, &ProgressView::cancel);

    view.show(QStringLiteral("t"), QString(), 5, kIcon);
    QPushButton *cancelButton = shownCancelButton(dialog);
    ASSERT_NE(cancelButton, nullptr);
    cancelButton->click();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(dialog.isVisible());

    // The title bar's close button.
    view.show(QStringLiteral("t"), QString(), 5, kIcon);
    // QProgressDialog treats a close event as a cancel, so the count goes from 1 to 2, unlike
    // view.close() in the first test.
    dialog.close();
    EXPECT_EQ(cancelled.count(), 2);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ProgressViewTest, LateValuesNeverShowAClosedDialogAgain)
{
    ProgressView view(&window);
    QProgressDialog &dialog = trainingDialog();
    view.show(QStringLiteral("t"), QString(), 1000, kIcon);
    view.setValue(0);
    view.close();

    // Qt's own estimate would show a hidden dialog for a slow run of many steps.
    view.setValue(0);
    // Qt estimates the remaining time from the elapsed time: 120 ms for step 1 of 1000 gives about
    // 120 * 999 = 119880 ms, far above its default threshold of 4 s. Without the wait the estimate
    // would not come into play.
    QTest::qWait(120);
    view.setValue(1);
    view.setValue(2);
    QTest::qWait(50);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ProgressViewTest, LoadingFormIsShownAtOnceWithoutCancelAndGoesWithTheView)
{
    {
        // The inner block ends the view's life before the last check of the test.
        ProgressView view(QStringLiteral("加载图像"), QStringLiteral("图像加载中,请稍后....."), 4, kIcon);
        QProgressDialog *dialog = topLevelProgressDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("加载图像"));
        EXPECT_EQ(dialog->maximum(), 4);
        EXPECT_EQ(shownCancelButton(*dialog), nullptr);
        view.setValue(1);
        EXPECT_EQ(dialog->value(), 1);
    }
    EXPECT_EQ(topLevelProgressDialog(), nullptr);
}

TEST_F(ProgressViewTest, DeletingAViewWithItsDialogShownClosesItWithoutACancel)
{
    auto *view = new ProgressView(&window);
    view->setCancelable(true);
    QSignalSpy cancelled(view, &ProgressView::cancel);
    view->show(QStringLiteral("t"), QString(), 5, kIcon);
    delete view;
    EXPECT_EQ(cancelled.count(), 0);
    // The dialog was a child of the window, which still lives, so its absence shows that deleting
    // the view deleted it.
    EXPECT_EQ(window.findChild<QProgressDialog *>(), nullptr);
}

TEST_F(ProgressViewTest, ViewOutlivingItsParentLeavesTheDialogToIt)
{
    auto parent = std::make_unique<QWidget>();
    ProgressView view(parent.get());
    // Deleting the parent deletes its child dialog as well. The calls below must cope with a
    // dialog that no longer exists and still return true.
    parent.reset();
    EXPECT_TRUE(view.show(QStringLiteral("t"), QString(), 5, kIcon));
    EXPECT_TRUE(view.setValue(1));
    EXPECT_TRUE(view.close());
}

TEST_F(ProgressViewTest, FilePickerAsksThroughTheOperatorDialogsWithoutParent)
{
    ScopedOperatorDialogs dialogs;
    const QStringList chosen{QStringLiteral("/pictures/a.png"), QStringLiteral("/pictures/b.bmp")};
    // One answer is queued for two requests. The second request at the end of the test finds none
    // left and counts as cancelled, which gives an empty list.
    dialogs.script().fileListAnswers = {chosen};

    EXPECT_EQ(ProgressView::getOpenFileNames(QStringLiteral("A Add Picture"), QStringLiteral("Picture(*.bmp *.jpg *.png)"),
                                             QStringLiteral("/pictures")),
              chosen);
    EXPECT_EQ(dialogs.script().fileCaptions, QStringList{QStringLiteral("A Add Picture")});
    EXPECT_EQ(dialogs.script().fileFilters, QStringList{QStringLiteral("Picture(*.bmp *.jpg *.png)")});
    EXPECT_EQ(dialogs.script().fileDirectories, QStringList{QStringLiteral("/pictures")});
    EXPECT_EQ(dialogs.script().fileParents, QList<const QWidget *>{nullptr});

    EXPECT_TRUE(ProgressView::getOpenFileNames(QString(), QString(), QString()).isEmpty()) << "cancelled";
}

} // namespace
