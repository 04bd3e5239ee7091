// The boxes of start-up where nobody can answer: on the offscreen platform, where the tests run.
#include "hxheadlessdialogs.h"
#include "scriptedoperatordialogs.h"
#include "widgettestkit.h"

#include <QApplication>

namespace {

class HxHeadlessDialogsTest : public WidgetTest
{
protected:
    hxHeadlessDialogs dialogs;
};

TEST_F(HxHeadlessDialogsTest, OffscreenBoxesAreAnsweredAtOnceAsClosingThemWould)
{
    ASSERT_TRUE(hxHeadlessDialogs::answersBoxes());
    // Returning at all is the point: a modal box would wait for ever here.
    dialogs.showMessage(nullptr, IOperatorDialogs::MessageKind::Critical, QStringLiteral("提示"),
                        QStringLiteral("hxbengine模块加载失败,请检查!"));
    IOperatorDialogs::Question question;
    EXPECT_TRUE(dialogs.ask(nullptr, question));
    question.withCancel = true;
    EXPECT_FALSE(dialogs.ask(nullptr, question));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(HxHeadlessDialogsTest, InstalledDialogsGetTheBoxThemselves)
{
    ScopedOperatorDialogs scripted;
    EXPECT_FALSE(hxHeadlessDialogs::answersBoxes());
    dialogs.showMessage(nullptr, IOperatorDialogs::MessageKind::Critical, QStringLiteral("提示"),
                        QStringLiteral("camera.json文件出错,请检查!"));
    EXPECT_EQ(scripted.script().messages, QStringList{QStringLiteral("camera.json文件出错,请检查!")});
}

} // namespace
