/*
 * Runs real modal message boxes and file dialogs and answers them from code. Such a call blocks
 * until its dialog ends, so each test first registers a callback that receives the shown dialog
 * and ends it, then makes the call and checks the result. The last test instead swaps the dialogs
 * of the whole process for scripted ones and checks that leaving each scope brings the former ones
 * back.
 */
#include "hxoperatordialogs.h"
#include "operatordialogs.h"
#include "scriptedoperatordialogs.h"
#include "tempappdir.h"
#include "widgettestkit.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <ostream>

namespace {

class HxOperatorDialogsTest : public WidgetTest
{
protected:
    hxOperatorDialogs dialogs;
};

struct QuestionCase
{
    const char *description;
    bool withCancel;
    QMessageBox::StandardButton pressed; // NoButton: the box is closed
    // Closing counts as yes when there is no cancel button, and as no when there is one.
    bool expected;
};

void PrintTo(const QuestionCase &c, std::ostream *os)
{
    *os << c.description;
}

class HxOperatorDialogsQuestion : public HxOperatorDialogsTest, public ::testing::WithParamInterface<QuestionCase>
{
};

TEST_P(HxOperatorDialogsQuestion, AnswersOkOnlyForTheOkButtonOrClosingABoxWithoutCancel)
{
    const QuestionCase c = GetParam();
    QStringList shownButtons;
    QString shownTitle;
    // Registered before ask(), which does not return until the box is answered. The callback runs
    // inside that call, so the locals captured by reference are still alive.
    whenModalShown([&](QWidget &modal) {
        auto *box = qobject_cast<QMessageBox *>(&modal);
        // The assertion returns from the callback only, not from the test.
        ASSERT_NE(box, nullptr);
        shownTitle = box->windowTitle();
        for (QAbstractButton *button : box->buttons())
            shownButtons.append(button->text());
        // NoButton stands for no real button that could be clicked, so this case goes through
        // close(), as when the user closes the window.
        if (c.pressed == QMessageBox::NoButton)
            box->close();
        else
            box->button(c.pressed)->click();
    });
    IOperatorDialogs::Question question;
    question.kind = IOperatorDialogs::MessageKind::Warning;
    question.title = QStringLiteral("提示");
    question.text = QStringLiteral("确定删除该图像?");
    question.withCancel = c.withCancel;

    EXPECT_EQ(dialogs.ask(nullptr, question), c.expected);

    EXPECT_EQ(shownTitle, QStringLiteral("提示"));
    // The order of the buttons depends on the platform style, so both lists are sorted before they
    // are compared.
    shownButtons.sort();
    // The question sets no button texts here, so the default ones are expected.
    QStringList expectedButtons{QStringLiteral("确认")};
    if (c.withCancel)
        expectedButtons.append(QStringLiteral("取消"));
    expectedButtons.sort();
    EXPECT_EQ(shownButtons, expectedButtons);
}

// A box with Ok alone has nothing to refuse, so closing it gives true like pressing Ok. With a
// cancel button, closing gives the same false as pressing it.
INSTANTIATE_TEST_SUITE_P(Answers, HxOperatorDialogsQuestion,
                         ::testing::Values(QuestionCase{"ok alone, pressed", false, QMessageBox::Ok, true},
                                           QuestionCase{"ok alone, closed", false, QMessageBox::NoButton, true},
                                           QuestionCase{"with cancel, ok", true, QMessageBox::Ok, true},
                                           QuestionCase{"with cancel, cancel", true, QMessageBox::Cancel, false},
                                           QuestionCase{"with cancel, closed", true, QMessageBox::NoButton, false}));

TEST_F(HxOperatorDialogsTest, QuestionTakesItsOwnButtonTexts)
{
    QStringList shownButtons;
    whenModalShown([&](QWidget &modal) {
        auto *box = qobject_cast<QMessageBox *>(&modal);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *button : box->buttons())
            shownButtons.append(button->text());
        // The custom texts change the captions only; the button is still found by its standard
        // identifier.
        box->button(QMessageBox::Cancel)->click();
    });
    IOperatorDialogs::Question question;
    question.withCancel = true;
    question.okText = QStringLiteral("确定");
    question.cancelText = QStringLiteral("放弃");

    EXPECT_FALSE(dialogs.ask(nullptr, question));
    shownButtons.sort();
    EXPECT_EQ(shownButtons, (QStringList{QStringLiteral("放弃"), QStringLiteral("确定")}));
}

TEST_F(HxOperatorDialogsTest, RunDialogReturnsTheCodeTheDialogEndedWith)
{
    QDialog dialog;
    // 7 is neither Accepted nor Rejected, so this shows that the code is handed through and not
    // reduced to yes or no.
    whenModalShown([](QWidget &modal) { static_cast<QDialog &>(modal).done(7); });
    EXPECT_EQ(dialogs.runDialog(dialog), 7);
    // The same dialog runs a second time, so runDialog must neither delete it nor keep its old
    // result. It belongs to the caller, here on the stack.
    whenModalShown([](QWidget &modal) { static_cast<QDialog &>(modal).accept(); });
    EXPECT_EQ(dialogs.runDialog(dialog), int(QDialog::Accepted));
}

TEST_F(HxOperatorDialogsTest, SeveralFilesComeBackInTheirOrderAndCancelGivesNone)
{
    TempAppDir dir;
    // The files have to exist, since a dialog that opens files does not accept names it cannot
    // find.
    dir.writeFile(QStringLiteral("a.png"), "a");
    dir.writeFile(QStringLiteral("b.png"), "b");
    whenModalShown([&](QWidget &modal) {
        auto *picker = qobject_cast<QFileDialog *>(&modal);
        ASSERT_NE(picker, nullptr);
        // Several names are given as one text with each name in quotes. They stand in reverse
        // alphabetical order, so a sorted result would be noticed.
        picker->selectFile(QStringLiteral("\"b.png\" \"a.png\""));
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(picker, "accept");
    });
    const QStringList chosen = dialogs.openFileNames(nullptr, QStringLiteral("Add Picture"), dir.path(),
                                                     QStringLiteral("Picture(*.bmp *.jpg *.png)"));
    EXPECT_EQ(chosen, (QStringList{dir.filePath(QStringLiteral("b.png")), dir.filePath(QStringLiteral("a.png"))}));

    // A cancelled dialog gives an empty list and no list with an empty name.
    whenModalShown([](QWidget &modal) { static_cast<QDialog &>(modal).reject(); });
    EXPECT_TRUE(dialogs.openFileNames(nullptr, QString(), dir.path(), QString()).isEmpty());
}

TEST_F(HxOperatorDialogsTest, FolderQuestionReturnsTheChosenFolder)
{
    TempAppDir dir;
    const QString folder = dir.makeDir(QStringLiteral("Data"));
    whenModalShown([&](QWidget &modal) {
        auto *picker = qobject_cast<QFileDialog *>(&modal);
        ASSERT_NE(picker, nullptr);
        picker->selectFile(folder);
        QMetaObject::invokeMethod(picker, "accept");
    });
    EXPECT_EQ(dialogs.existingDirectory(nullptr, QStringLiteral("选择文件夹"), dir.path()), folder);
}

TEST_F(HxOperatorDialogsTest, InstalledDialogsServeTheProcessUntilTheOldOnesComeBack)
{
    // Kept as a reference so that the address can be compared at the end: the very same object has
    // to come back, not just one of the same type.
    IOperatorDialogs &station = OperatorDialogs::instance();
    EXPECT_NE(dynamic_cast<hxOperatorDialogs *>(&station), nullptr);
    {
        ScopedOperatorDialogs scripted;
        // One answer for two questions: the first call uses it up, and the second falls back to
        // closing the box, which is false because a cancel button is present.
        scripted.script().questionAnswers = {false};
        IOperatorDialogs::Question question;
        question.withCancel = true;
        EXPECT_FALSE(OperatorDialogs::instance().ask(nullptr, question));
        // No prepared answer left: the box is closed.
        EXPECT_FALSE(OperatorDialogs::instance().ask(nullptr, question));
        EXPECT_EQ(scripted.script().questions.size(), 2);
        {
            // Scopes nest. The inner one takes over with its own empty script, so its question has
            // no cancel button and gives true, and it is recorded there and not in the outer
            // script.
            ScopedOperatorDialogs inner;
            EXPECT_TRUE(OperatorDialogs::instance().ask(nullptr, IOperatorDialogs::Question()));
            EXPECT_TRUE(inner.script().questions.size() == 1);
        }
        EXPECT_TRUE(OperatorDialogs::instance().ask(nullptr, IOperatorDialogs::Question()));
        // Two questions before the inner scope and one after it; the one asked inside is not
        // counted.
        EXPECT_EQ(scripted.script().questions.size(), 3);
    }
    EXPECT_EQ(&OperatorDialogs::instance(), &station);
}

} // namespace
