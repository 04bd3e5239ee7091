// The splash screen with its log, offscreen.
#include "qmysplashscreen.h"
#include "splashmessage.h"
#include "widgettestkit.h"

#include <QPixmap>
#include <QTextEdit>

namespace {

class QMySplashScreenTest : public WidgetTest
{
};

TEST_F(QMySplashScreenTest, ShowsTheBundlesPictureWhateverItIsGiven)
{
    // The picture handed in is told from the bundled one by size alone, so the check below has
    // meaning only while the bundled picture is not 10 by 10 itself.
    QPixmap given(10, 10);
    given.fill(Qt::red);
    QMySplashScreen splash(given, 0);
    const QPixmap bundled(QStringLiteral(":/image/Resource/style.png"));
    // Stops here when the resource is not linked in: a null pixmap is 0 by 0, and the geometry
    // expected of the log is worked out from its size.
    ASSERT_FALSE(bundled.isNull());
    EXPECT_EQ(splash.pixmap().size(), bundled.size());

    const auto *log = splash.findChild<QTextEdit *>();
    ASSERT_NE(log, nullptr);
    // Over the lower half, from x 30, as wide as the picture.
    EXPECT_EQ(log->geometry(), QRect(30, bundled.height() / 2, bundled.width(), bundled.height() / 2 - 20));
}

TEST_F(QMySplashScreenTest, EachMessageAddsALineAndReplacesTheCornerMessage)
{
    QMySplashScreen splash(QPixmap(), 0);
    const auto *log = splash.findChild<QTextEdit *>();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->toPlainText(), QStringLiteral("程序正在启动..."));

    splash.ShowMsg(QStringLiteral("模块已加载"));
    // One line goes in by a direct call and the next through the helper, so both routes must
    // append to the same log, in call order.
    showSplashMessage(&splash, QStringLiteral("型号库已加载"));
    EXPECT_EQ(log->toPlainText(), QStringLiteral("程序正在启动...\n模块已加载\n型号库已加载"));
    EXPECT_EQ(splash.message(), QStringLiteral("型号库已加载"));
}

} // namespace
