#pragma once

#include "hxglobalconfig.h"
#include "scriptedoperatordialogs.h"
#include "tempappdir.h"
#include "widgettestkit.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QString>

#include <memory>

// Fixture of the settings pages' tests: a temporary application directory whose settings file
// the test writes and reads back, the settings singleton loaded from it, and scripted operator
// dialogs. Fails on Qt's complaints about connections, layouts and painting.
class SettingsFileTest : public WidgetTest
{
protected:
    static hxGlobalConfig *config() { return hxsingleton<hxGlobalConfig>::instance(); }

    // Writes `settings` as "user/selfdefine.json" and loads it into the singleton.
    void loadSettings(const QJsonObject &settings);
    // The settings file as it is now; empty when it is missing or no JSON object.
    QJsonObject storedSettings() const;
    // The last message shown through the operator dialogs; empty when there was none.
    QString lastMessage() const;

    QtMessageGuard guard{{QStringLiteral("QObject::"), QStringLiteral("QLayout"), QStringLiteral("QPainter"),
                          QStringLiteral("QWidget::")}};
    TempAppDir appDir;
    ScopedOperatorDialogs dialogs;
};

// The settings file fixture with one page of type Page, made on first use with no parent.
template <typename Page>
class SettingsPageTest : public SettingsFileTest
{
protected:
    Page &page()
    {
        if (!m_page)
            m_page = std::make_unique<Page>();
        return *m_page;
    }
    // Shows the page at its form's size; false when it was not exposed.
    bool showPage() { return showWidget(page(), page().size()); }
    // The page's child of that object name; fails the test when there is none.
    template <typename T>
    T *child(const char *name)
    {
        T *found = page().template findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(const char *name) { child<QAbstractButton>(name)->click(); }

private:
    std::unique_ptr<Page> m_page;
};
