/*
 * Passes messages through showSplashMessage() to a splash screen that records them, and checks
 * that a call without a screen does nothing.
 */
#include "splashmessage.h"

#include "widgettestkit.h"

#include <QPixmap>
#include <QSplashScreen>

#include <gtest/gtest.h>

namespace {

// Stands in for the station's splash screen: records what reaches its slot.
class RecordingSplash : public QSplashScreen
{
    Q_OBJECT

public slots:
    // QSplashScreen has no such slot; Q_OBJECT puts this one into the meta-object, where it can be
    // called by name.
    void ShowMsg(QString str) { messages.append(str); }

public:
    QStringList messages;
};

class SplashMessage : public WidgetTest
{
};

TEST_F(SplashMessage, ReachesTheScreensSlotAndIsDroppedWithoutAScreen)
{
    RecordingSplash splash;
    showSplashMessage(&splash, QStringLiteral("模型加载中"));
    EXPECT_EQ(splash.messages, QStringList{QStringLiteral("模型加载中")});
    showSplashMessage(nullptr, QStringLiteral("nobody"));
    EXPECT_EQ(splash.messages.size(), 1);
}

} // namespace

#include "splashmessage_test.moc"
