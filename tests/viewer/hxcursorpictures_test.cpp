/*
 * Checks that the cursor picture store follows the life of the QApplication: a picture is loaded
 * once and shared while an application lives, and loaded anew for the next one. Each test
 * therefore creates its own application and lets it end inside the test.
 */
#include "awesomeroicursors.h"
#include "hxcursorpictures.h"

#include "qtmessageguard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Runs without the binary's own application object, so each test can end an application and
// start the next one.
std::unique_ptr<QApplication> makeApplication()
{
#if defined(__SANITIZE_ADDRESS__)
    // The offscreen platform plugin never frees its screen and cursor objects; they are Qt's.
    __lsan::ScopedDisabler qtStartUpOwnsThese;
#endif
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
    // outlast this function.
    static int argc = 1;
    static char name[] = "hxcursorpictures_test";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

TEST(HxCursorPictures, PicturesEndWithTheirApplicationAndTheNextOneLoadsThemAfresh)
{
    // Lives outside both blocks so that it also watches the end of each application.
    QtMessageGuard guard({QStringLiteral("QPixmap"), QStringLiteral("QCursor")});
    qint64 firstKey = 0;
    {
        auto app = makeApplication();
        // Declared after the application, so this copy is released before the application ends.
        const QPixmap picture = hxCursorPictures::picture(QStringLiteral(":/cursor_rotate_90.png"));
        ASSERT_FALSE(picture.isNull());
        firstKey = picture.cacheKey();
        // Equal cache keys mean that both pixmaps share the same data, which a second load from
        // the resource would not give.
        EXPECT_EQ(hxCursorPictures::picture(QStringLiteral(":/cursor_rotate_90.png")).cacheKey(), firstKey)
            << "loaded once, then shared";
        EXPECT_FALSE(rotateCursor(2).pixmap().isNull());
    }
    {
        auto app = makeApplication();
        const QPixmap picture = hxCursorPictures::picture(QStringLiteral(":/cursor_rotate_90.png"));
        ASSERT_FALSE(picture.isNull());
        EXPECT_NE(picture.cacheKey(), firstKey) << "a picture of the ended application was handed out again";
        EXPECT_FALSE(rotateCursor(2).pixmap().isNull());
    }
}

TEST(HxCursorPictures, AMissingResourceGivesANullPicture)
{
    auto app = makeApplication();
    EXPECT_TRUE(hxCursorPictures::picture(QStringLiteral(":/no_such_cursor.png")).isNull());
    // A failed load must not spoil later requests in the same application.
    EXPECT_FALSE(hxCursorPictures::picture(QStringLiteral(":/cursor_pipette.png")).isNull());
}

} // namespace
