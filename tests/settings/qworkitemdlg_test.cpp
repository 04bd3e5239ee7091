/*
 * Fills in the work order dialog as an operator would and checks what workItem() returns after OK
 * or Cancel. The dialog starts empty for a new work order or from the item given to setWorkItem,
 * and the name list, if set, serves to refuse duplicates. Message boxes are caught by
 * ScopedOperatorDialogs, which records their texts and titles, so no test waits for an answer. The
 * edited texts reach the item only when OK accepts them.
 */
#include "qworkitemdlg.h"

#include "scriptedoperatordialogs.h"
#include "widgettestkit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <optional>
#include <ostream>
#include <vector>

namespace {

// One entry made in the dialog. The refusal is the exact message the operator gets, and the checks
// branch on whether it is empty.
struct EntryCase
{
    const char *description;
    std::optional<WorkItem> modified; // none: a new work order
    bool withNames;
    QString name;
    QString remark;
    QString refusal; // empty: accepted
};

// Lets GoogleTest name a failing case by its description instead of dumping the bytes of the
// struct.
void PrintTo(const EntryCase &c, std::ostream *os)
{
    *os << c.description;
}

// Not in use and with models in its list, so that a dialog which reset either of them on OK would
// be noticed.
WorkItem existing(const QString &key)
{
    WorkItem item;
    item.key = key;
    item.DefectList = QStringList{"m1", "m2"};
    item.about = QStringLiteral("old remark");
    item.use = false;
    return item;
}

// The dialog is given a pointer to this list, so the list has to live at least as long as the
// dialog.
const QStringList kNames = {"A", "B"};

class QWorkItemDlgEntry : public WidgetTest, public testing::WithParamInterface<EntryCase>
{
protected:
    ScopedOperatorDialogs dialogs;
};

// Names are compared exactly: "b" passes beside "B", and blanks are not trimmed, so two of them
// count as a name. A modified work order may keep its own name although the list contains it, but
// it may not take another one's.
INSTANTIATE_TEST_SUITE_P(
    NameChecks, QWorkItemDlgEntry,
    testing::Values(
        EntryCase{"new, empty name", std::nullopt, true, "", "x", "名称不能为空."},
        EntryCase{"new, name of another work order", std::nullopt, true, "B", "x", "你输入的名称:B 重复."},
        EntryCase{"new, a name in other letter case", std::nullopt, true, "b", "x", ""},
        EntryCase{"new, a name of blanks", std::nullopt, true, "  ", "x", ""},
        EntryCase{"new, without a name list", std::nullopt, false, "B", "x", ""},
        EntryCase{"modified, own name kept, remark changed", existing("A"), true, "A", "new remark", ""},
        EntryCase{"modified, renamed to another work order", existing("A"), true, "B", "x", "你输入的名称:B 重复."},
        EntryCase{"modified, renamed to a free name", existing("A"), true, "C", "x", ""},
        EntryCase{"modified, emptied name", existing("A"), true, "", "x", "名称不能为空."}));

TEST_P(QWorkItemDlgEntry, AcceptsOrRefusesTheName)
{
    const EntryCase &c = GetParam();
    QWorkItemDlg dialog;
    if (c.withNames)
        dialog.setNameList(&kNames);
    if (c.modified)
        dialog.setWorkItem(&*c.modified);
    ASSERT_TRUE(showWidget(dialog, QSize(300, 200)));
    dialog.findChild<QLineEdit *>("lineEdit_key")->setText(c.name);
    dialog.findChild<QTextEdit *>("textEdit_about")->setPlainText(c.remark);
    dialog.findChild<QPushButton *>("m_OK")->click();

    // What the item must still be after a refusal; for a new work order that is a default one.
    const WorkItem before = c.modified.value_or(WorkItem());
    const WorkItem item = dialog.workItem();
    if (!c.refusal.isEmpty()) {
        EXPECT_EQ(dialogs.script().messages, QStringList{c.refusal});
        EXPECT_EQ(dialogs.script().messageTitles, QStringList{"警告"});
        // The dialog stays open after a refusal, so the operator can correct the name without
        // typing the remark again.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(item.key, before.key);
        EXPECT_EQ(item.about, before.about);
        return;
    }
    EXPECT_TRUE(dialogs.script().messages.isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(item.key, c.name);
    EXPECT_EQ(item.about, c.remark);
    // The dialog changes the name and the remark only; a new work order is in use.
    EXPECT_EQ(item.DefectList, before.DefectList);
    EXPECT_EQ(item.use, c.modified ? before.use : true);
}

class QWorkItemDlgTest : public WidgetTest
{
protected:
    ScopedOperatorDialogs dialogs;
};

TEST_F(QWorkItemDlgTest, TheRemarkStaysPlainText)
{
    WorkItem item = existing("A");
    // Text that looks like markup: read as HTML it would lose its tags and "&amp;" would turn into
    // "&". It must pass through the editor unchanged in both directions.
    item.about = QStringLiteral("<b>bold</b> &amp; <i>not</i>");
    QWorkItemDlg dialog;
    dialog.setWorkItem(&item);
    EXPECT_EQ(dialog.findChild<QTextEdit *>("textEdit_about")->toPlainText(), item.about);
    dialog.findChild<QPushButton *>("m_OK")->click();
    EXPECT_EQ(dialog.workItem().about, item.about);
}

TEST_F(QWorkItemDlgTest, CancelLeavesTheItemAndANullItemChangesNothing)
{
    const WorkItem item = existing("A");
    QWorkItemDlg dialog;
    dialog.setWorkItem(&item);
    // The null comes after a real item, so the name A at the end shows that it neither cleared nor
    // replaced what was set before.
    dialog.setWorkItem(nullptr);
    ASSERT_TRUE(showWidget(dialog, QSize(300, 200)));
    // The field is changed before Cancel, so the check can tell a discarded edit from an item that
    // was never edited.
    dialog.findChild<QLineEdit *>("lineEdit_key")->setText("changed");
    dialog.findChild<QPushButton *>("m_Cancle")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.workItem().key, QStringLiteral("A"));
    EXPECT_EQ(dialog.workItem().about, QStringLiteral("old remark"));
}

TEST_F(QWorkItemDlgTest, AWindowOfItsOwnWithItsTitles)
{
    QWidget parent;
    QWorkItemDlg dialog(&parent);
    // A dialog window with a close button, not a child widget of its parent.
    EXPECT_TRUE(dialog.isWindow());
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("工单信息设置"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dialog, &change);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("信息设置"));
}

} // namespace
