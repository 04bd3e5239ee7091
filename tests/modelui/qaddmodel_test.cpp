/*
 * Checks the form for a new model by filling its fields, pressing OK and reading both the dialog's
 * result and the questions it asked. The scripted operator dialogs record those questions in place
 * of real message boxes. Accepted input is read back through values(), while refused input must
 * leave the dialog open with its texts. Typing rules are tested with key presses, because text set
 * by code is not held back by a validator.
 */
#include "qaddmodel.h"

#include "dialogtest.h"
#include "scriptedoperatordialogs.h"
#include "widgettestkit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class AddModelTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dialog.setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
        dialog.clearFields();
        // These are the names the dialog must refuse as taken; the name cases below rely on both.
        dialog.setModelNames({QStringLiteral("A01"), QStringLiteral("NG")});
    }

    QLineEdit *field(const char *name) { return dialog.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    // The rotation field is left alone, so it keeps the 0 it has after clearFields().
    void fill(const QString &hubId, const QString &diameter, const QString &height)
    {
        field("kz_model_edit")->setText(hubId);
        field("kz_model_edit_diameter")->setText(diameter);
        field("kz_model_edit_ply")->setText(height);
    }
    // Presses OK; true when the dialog accepted.
    bool pressOk()
    {
        // Clears the result of an earlier press; otherwise a refused press after an accepted one
        // would still read as accepted.
        dialog.setResult(QDialog::Rejected);
        dialog.findChild<QPushButton *>(QStringLiteral("kz_model_add_button"))->click();
        return dialog.result() == QDialog::Accepted;
    }

    // Declared before the dialog, so the scripted answers are in place before it is built and
    // until after it is destroyed.
    ScopedOperatorDialogs dialogs;
    QAddModel dialog{nullptr};
};

TEST_F(AddModelTest, ValuesAreTheFieldsAsNumbers)
{
    fill(QStringLiteral("  "), QStringLiteral("1200"), QStringLiteral("205"));
    ASSERT_TRUE(pressOk()) << "a hub ID of spaces is a name";
    const QVariantMap values = dialog.values();
    // QVariantMap keeps its keys sorted, so this order does not depend on the order of insertion.
    EXPECT_EQ(values.keys(), (QStringList{"diameter", "height", "hubID", "rotate"}));
    EXPECT_EQ(values.value(QStringLiteral("hubID")), QVariant(QStringLiteral("  ")));
    EXPECT_EQ(values.value(QStringLiteral("diameter")), QVariant(1200.0));
    EXPECT_EQ(values.value(QStringLiteral("height")), QVariant(205.0));
    EXPECT_EQ(values.value(QStringLiteral("rotate")), QVariant(0.0)) << "the form's 0";
    field("lineEdit_rota")->clear();
    EXPECT_EQ(dialog.values().value(QStringLiteral("rotate")), QVariant(0.0));
}

TEST_F(AddModelTest, AnEmptyFieldKeepsTheDialogOpen)
{
    // Each row lacks a different field. The questions are not cleared between rows, so three
    // refused presses must add up to three questions.
    const QList<QStringList> incomplete{{"", "450", "200"}, {"A02", "", "200"}, {"A02", "450", ""}};
    for (const QStringList &texts : incomplete) {
        fill(texts[0], texts[1], texts[2]);
        EXPECT_FALSE(pressOk());
        EXPECT_EQ(field("kz_model_edit")->text(), texts[0]) << "the texts stay";
    }
    const QList<IOperatorDialogs::Question> &asked = dialogs.script().questions;
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].title, QStringLiteral("提醒"));
    EXPECT_EQ(asked[0].text, QStringLiteral("信息不能为空！"));
    EXPECT_TRUE(asked[0].withCancel) << "Yes and No";
}

TEST_F(AddModelTest, NamesTheLibraryCannotTakeAreExplained)
{
    const QString invalid = QStringLiteral("型号名不能为空、不能是 . 或 ..，也不能含 / \\ 或控制字符");
    const QString taken = QStringLiteral("型号库中已包含该型号，请重新设置型号名！");
    const QList<QPair<QString, QString>> cases{{QStringLiteral("."), invalid},
                                               {QStringLiteral(".."), invalid},
                                               {QStringLiteral("a/b"), invalid},
                                               {QStringLiteral("a\\b"), invalid},
                                               {QStringLiteral("a\tb"), invalid},
                                               {QStringLiteral("A01"), taken},
                                               {QStringLiteral("NG"), taken}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        // Without this the count below would include the questions of earlier cases.
        dialogs.script().questions.clear();
        fill(c.first, QStringLiteral("450"), QStringLiteral("200"));
        EXPECT_FALSE(pressOk());
        ASSERT_EQ(dialogs.script().questions.size(), 1);
        EXPECT_EQ(dialogs.script().questions[0].text, c.second);
    }
    fill(QStringLiteral("a01"), QStringLiteral("450"), QStringLiteral("200"));
    EXPECT_TRUE(pressOk()) << "names differ by letter case";
}

TEST_F(AddModelTest, NumberFieldsTakeWholeNumbersUpTo65535)
{
    QLineEdit &diameter = *field("kz_model_edit_diameter");
    // Keys are checked one at a time: 65535 is still allowed, and the final 9 would make 655359,
    // so it is dropped.
    QTest::keyClicks(&diameter, QStringLiteral("655359"));
    EXPECT_EQ(diameter.text(), QStringLiteral("65535"));
    QLineEdit &rotate = *field("lineEdit_rota");
    rotate.setFocus();
    // Puts the cursor behind the 0 with nothing selected, so the 7 would give 07 and not replace
    // the 0.
    rotate.end(false);
    QTest::keyClicks(&rotate, QStringLiteral("7"));
    EXPECT_EQ(rotate.text(), QStringLiteral("0")) << "no digit after the form's 0";
    QTest::keyClicks(field("kz_model_edit_ply"), QStringLiteral("-1.5x"));
    EXPECT_EQ(field("kz_model_edit_ply")->text(), QStringLiteral("15")) << "sign, point and letter refused";
}

TEST_F(AddModelTest, CancelAndEscapeReject)
{
    expectCancelAndEscapeReject(dialog, QStringLiteral("kz_cancel"));
}

} // namespace
