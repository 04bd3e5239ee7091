#include "modelmgrfixture.h"

#include "hxapppaths.h"
#include "modelfolders.h"
#include "modelmanager.h"
#include "qpulpewidget.h"
#include "sqliteprobe.h"
#include "synthetichub.h"
#include "wheelctrl.h"
#include "wheelmodel.h"

#include <opencv2/imgcodecs.hpp>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

void ModelMgrTest::SetUp()
{
    WidgetTest::SetUp();
    dialogs = std::make_unique<ScopedOperatorDialogs>();
    ctrl = std::make_unique<WheelCtrl>(appDir.path());
    ctrl->setUser(QStringLiteral("admin"), 5);
    window = std::make_unique<QModelMgrDlg>(ctrl.get(), nullptr);
}

void ModelMgrTest::TearDown()
{
    window.reset();
    ctrl.reset();
    // Notices still rising or fading belong to no window.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QPulpewidget *>(top))
            delete top;
    }
    dialogs.reset();
    WidgetTest::TearDown();
}

cv::Mat ModelMgrTest::hubPicture(int spokes, int side, uint64_t seed)
{
    SyntheticHubParams params;
    params.spokeCount = spokes;
    params.rotationDeg = double(seed % 7) * 11.0;
    return drawSyntheticHub(withRandomDisturbances(resizedTo(params, side), seed));
}

WheelModel &ModelMgrTest::addModel(const QString &name, int pictures, int spokes, int side)
{
    std::vector<cv::Mat> hubs;
    for (int i = 0; i < pictures; ++i)
        hubs.push_back(hubPicture(spokes, side, uint64_t(spokes * 100 + i)));
    return addModel(name, hubs);
}

WheelModel &ModelMgrTest::addModel(const QString &name, const std::vector<cv::Mat> &pictures)
{
    ModelManager &library = *ctrl->modelManager();
    EXPECT_TRUE(library.addModelByName(name)) << name.toStdString();
    WheelModel &model = *library.getModel(name);
    const QString folder = appDir.makeDir(QStringLiteral("pattern/template/") + name);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const QString file = folder + QStringLiteral("/%1_%2.png").arg(name).arg(i);
        EXPECT_TRUE(cv::imwrite(hxAppPaths::toCvPath(file), pictures[i]));
    }
    model.reloadTemplates(ModelFolders::ofAppDir(appDir.path()).libraryFolder());
    return model;
}

QString ModelMgrTest::pictureFile(const QString &fileName, const cv::Mat &picture) const
{
    const QString path = appDir.makeDir(QStringLiteral("incoming")) + QLatin1Char('/') + fileName;
    EXPECT_TRUE(cv::imwrite(hxAppPaths::toCvPath(path), picture)) << path.toStdString();
    return path;
}

void ModelMgrTest::select(const QString &name)
{
    window->onShowModelInfo(name);
    window->onShowModelPic(name);
}

QPushButton *ModelMgrTest::button(const char *name) const
{
    return widget<QPushButton>(name);
}

void ModelMgrTest::click(const char *name)
{
    QPushButton *pressed = button(name);
    ASSERT_NE(pressed, nullptr);
    pressed->click();
}

ScriptedOperatorDialogs::DialogAnswer ModelMgrTest::newModel(const QString &hubId, const QString &diameter,
                                                             const QString &height, const QString &rotate)
{
    return [=](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("kz_model_edit"))->setText(hubId);
        dialog.findChild<QLineEdit *>(QStringLiteral("kz_model_edit_diameter"))->setText(diameter);
        dialog.findChild<QLineEdit *>(QStringLiteral("kz_model_edit_ply"))->setText(height);
        dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit_rota"))->setText(rotate);
        dialog.findChild<QPushButton *>(QStringLiteral("kz_model_add_button"))->click();
        return dialog.result();
    };
}

ScriptedOperatorDialogs::DialogAnswer ModelMgrTest::newName(const QString &name)
{
    return [=](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit_2"))->setText(name);
        dialog.findChild<QPushButton *>(QStringLiteral("m_pbOK"))->click();
        return dialog.result();
    };
}

QStringList ModelMgrTest::popUps()
{
    QStringList texts;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QPulpewidget *>(top)) {
            if (const QLabel *label = top->findChild<QLabel *>())
                texts << label->text();
        }
    }
    return texts;
}

QStringList ModelMgrTest::questionTexts() const
{
    QStringList texts;
    for (const IOperatorDialogs::Question &question : qAsConst(dialogs->script().questions))
        texts << question.text;
    return texts;
}

QStringList ModelMgrTest::logRows() const
{
    QStringList rows;
    const SqliteProbe probe(appDir.filePath(QStringLiteral("wheelhubkz.db")));
    for (const QVariantList &row : probe.rows(QStringLiteral("SELECT message FROM warningtable ORDER BY uid")))
        rows << row.value(0).toString();
    return rows;
}

QStringList ModelMgrTest::tableRows() const
{
    QStringList rows;
    const SqliteProbe probe(appDir.filePath(QStringLiteral("pattern/modelTemplate.db")));
    for (const QVariantList &row : probe.rows(QStringLiteral("SELECT model FROM modelTable ORDER BY model")))
        rows << row.value(0).toString();
    return rows;
}
