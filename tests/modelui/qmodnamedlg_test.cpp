/*
 * Drives the rename dialog through its own child widgets: a name goes into the line edit, OK is
 * clicked, and the dialog's result says whether it was accepted. The fixture presets the old name
 * "A" and the list of names in use. Message boxes go to a script object, which records their
 * title, text and buttons and supplies the answers, so a test can compare each refusal with its
 * exact reason.
 */
#include "qmodnamedlg.h"

#include "dialogtest.h"
#include "scriptedoperatordialogs.h"
#include "tempappdir.h"
#include "widgettestkit.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class RenameDialogTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dialog.setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
        dialog.setOldName(QStringLiteral("A"));
        dialog.setModelNames({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("NG")});
    }

    // Types `name` and presses OK; true when the dialog accepted.
    bool confirm(const QString &name)
    {
        // One dialog serves several attempts, so an Accepted left by an earlier name would make a
        // refused one look accepted.
        dialog.setResult(QDialog::Rejected);
        dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit_2"))->setText(name);
        dialog.findChild<QPushButton *>(QStringLiteral("m_pbOK"))->click();
        return dialog.result() == QDialog::Accepted;
    }
    QImage thumbnail() const
    {
        return dialog.findChild<QLabel *>(QStringLiteral("label_Pic"))->pixmap(Qt::ReturnByValue).toImage();
    }

    // Declared before the dialog, so it is constructed first and destroyed last, and the dialog
    // never exists without it.
    ScopedOperatorDialogs dialogs;
    QModNamedlg dialog{nullptr};
};

TEST_F(RenameDialogTest, RefusesEmptyTakenAndInvalidNamesWithTheirReasons)
{
    const QString invalid = QStringLiteral("型号名不能为空、不能是 . 或 ..，也不能含 / \\ 或控制字符");
    const QString taken = QStringLiteral("型号库中已包含该型号，请重新设置型号名！");
    const QList<QPair<QString, QString>> cases{{QString(), QStringLiteral("新型号名不能为空！")},
                                               {QStringLiteral("A"), taken},
                                               {QStringLiteral("NG"), taken},
                                               {QStringLiteral(".."), invalid},
                                               {QStringLiteral("x/y"), invalid}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        // Emptied for each case, so that the size of 1 below counts only the message of this name.
        dialogs.script().questions.clear();
        EXPECT_FALSE(confirm(c.first));
        ASSERT_EQ(dialogs.script().questions.size(), 1);
        EXPECT_EQ(dialogs.script().questions[0].title, QStringLiteral("提示"));
        EXPECT_EQ(dialogs.script().questions[0].text, c.second);
        EXPECT_FALSE(dialogs.script().questions[0].withCancel);
    }
    EXPECT_TRUE(confirm(QStringLiteral(" b ")));
    EXPECT_EQ(dialog.newName(), QStringLiteral(" b ")) << "not trimmed";
    EXPECT_TRUE(confirm(QStringLiteral("a"))) << "another letter case is another name";
    EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->text(), QStringLiteral("A"));
}

TEST_F(RenameDialogTest, ThumbnailIsStretchedToTheLabelOrThePlaceholder)
{
    TempAppDir appDir;
    QImage wide(400, 200, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    const QString path = appDir.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(wide.save(path));
    dialog.setThumbnail(path);
    // The 400x200 source has its width halved and its height kept, which shows that the aspect
    // ratio is ignored.
    EXPECT_EQ(thumbnail().size(), QSize(200, 200));
    EXPECT_EQ(thumbnail().pixelColor(100, 100), QColor(Qt::darkCyan));

    dialog.setThumbnail(appDir.filePath(QStringLiteral("missing.jpg")));
    QImage placeholder(QStringLiteral(":/image/none.jpg"));
    // With a null placeholder the comparison below could match two empty images and prove nothing.
    ASSERT_FALSE(placeholder.isNull());
    EXPECT_EQ(thumbnail(), QPixmap::fromImage(placeholder).scaled(200, 200).toImage());
}

TEST_F(RenameDialogTest, MessageBoxAnswersThroughTheOperatorDialogs)
{
    // Answers for the first two calls, in order; the third call offers OK alone and must return
    // true without an answer listed for it.
    dialogs.script().questionAnswers = {false, true};
    EXPECT_FALSE(QModNamedlg::showMsgBox(nullptr, QMessageBox::Warning, QStringLiteral("t"), QStringLiteral("x"), 1));
    EXPECT_TRUE(QModNamedlg::showMsgBox(nullptr, QMessageBox::Warning, QStringLiteral("t"), QStringLiteral("x"), 1));
    EXPECT_TRUE(QModNamedlg::showMsgBox(nullptr, QMessageBox::Information, QStringLiteral("t"), QStringLiteral("x"), 2))
        << "OK alone: closing answers OK";
    // Indexes follow the order of the calls: last argument 1 offers Cancel (entry 0), 2 does not
    // (entry 2).
    EXPECT_TRUE(dialogs.script().questions[0].withCancel);
    EXPECT_FALSE(dialogs.script().questions[2].withCancel);
    EXPECT_EQ(dialogs.script().questions[0].kind, IOperatorDialogs::MessageKind::Warning);
}

TEST_F(RenameDialogTest, CancelAndEscapeReject)
{
    expectCancelAndEscapeReject(dialog, QStringLiteral("m_pbCancel"));
}

} // namespace
