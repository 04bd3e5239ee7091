/*
 * Backs the controller interface with a real model library rooted at the application directory
 * that was current at construction. The path is copied then, so a later change of that directory
 * does not move the controller. Model queries are forwarded to the library, while log rows and the
 * user live in plain members and results are dropped.
 */
#include "testwheelctrl.h"

#include "hxapppaths.h"
#include "modelmanager.h"
#include "wheelmodel.h"

#include <gtest/gtest.h>

#include <QDir>

TestWheelCtrl::TestWheelCtrl()
    : m_appDir(hxAppPaths::appDir())
{
    EXPECT_TRUE(QDir().mkpath(hxAppPaths::join(m_appDir, QStringLiteral("user"))));
    m_library = std::make_unique<ModelManager>(m_appDir);
    EXPECT_TRUE(m_library->initModels());
}

TestWheelCtrl::~TestWheelCtrl() = default;

bool TestWheelCtrl::addModel(const QString &name, bool trained)
{
    if (!m_library->addModelByName(name))
        return false;
    m_library->getModel(name)->setAddTrain(trained);
    return true;
}

bool TestWheelCtrl::setDisplayPicture(const QString &name, const QImage &picture)
{
    WheelModel *entry = m_library->getModel(name);
    const QString stored = QStringLiteral("\\pattern\\Models\\") + name + QStringLiteral(".jpg");
    // The null check runs first, so an unknown model leaves no file behind. The path is set only
    // after a successful save, so a failed write keeps the model's earlier path.
    if (!entry || !picture.save(hxAppPaths::join(m_appDir, stored), "JPG"))
        return false;
    entry->setPicPath(stored);
    return true;
}

QString TestWheelCtrl::appDir()
{
    return m_appDir;
}

ModelManager *TestWheelCtrl::modelManager()
{
    return m_library.get();
}

QStringList TestWheelCtrl::modelNames()
{
    return m_library->modelNames();
}

QStringList TestWheelCtrl::trainedModelNames()
{
    return m_library->trainedModelNames();
}

void TestWheelCtrl::addLog(QString message, int type)
{
    logs.append({message, type});
}

void TestWheelCtrl::saveResult(Result2Ui *result)
{
    Q_UNUSED(result)
}

DetectDataDB *TestWheelCtrl::detectDB()
{
    return nullptr;
}

IWheelModel *TestWheelCtrl::model(QString name)
{
    return m_library->getModel(name);
}

QMap<QString, WheelModel *> *TestWheelCtrl::models()
{
    return m_library->models();
}

QString TestWheelCtrl::userName()
{
    return m_userName;
}

int TestWheelCtrl::userLevel()
{
    return m_userLevel;
}

void TestWheelCtrl::setUser(QString name, int level)
{
    m_userName = name;
    m_userLevel = level;
}
