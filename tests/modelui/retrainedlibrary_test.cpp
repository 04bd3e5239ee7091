// The one test that trains for real: a library of synthetic 400-pixel hubs retrained through the
// window recognises each model's held-out pictures as that model.
#include "modelmgrfixture.h"

#include "framerecognition.h"
#include "hxapppaths.h"
#include "imagecomparemodel.h"
#include "modelmanager.h"
#include "trainedmodels.h"
#include "wheelctrl.h"
#include "wheelmodel.h"

#include <QPushButton>
#include <QTest>

namespace {

// Passed to sixHubModels as the size of the synthetic hubs.
constexpr int kSide = 400;
constexpr int kTrainingPictures = 4;
constexpr int kHeldOutPictures = 2;
// Training on a loaded machine under the sanitizers takes long.
constexpr int kTrainingWaitMs = 900000;

class RetrainedLibraryTest : public ModelMgrTest
{
};

// Index m means the same model in names, heldOut and models, because all three are filled in the
// order of `chosen`. That is what lets found.model be compared with m.
TEST_F(RetrainedLibraryTest, EveryModelRecognisesItsOwnHeldOutPictures)
{
    const std::vector<HubModelRecipe> recipes = sixHubModels(kSide);
    const std::vector<size_t> chosen{0, 1, 5}; // five straight, six straight, seven split spokes
    std::vector<std::vector<cv::Mat>> heldOut;
    QStringList names;
    for (size_t k : chosen) {
        // One call draws six pictures: the first four train the model and the last two are held
        // out. The held-out ones must be copied before the resize drops them from the list; the
        // copied cv::Mat headers keep the pixel data alive.
        std::vector<cv::Mat> pictures = hubPictures(recipes[k].params, kTrainingPictures + kHeldOutPictures, 100 + k);
        heldOut.emplace_back(pictures.begin() + kTrainingPictures, pictures.end());
        pictures.resize(kTrainingPictures);
        names << QString::fromStdString(recipes[k].name);
        addModel(names.back(), pictures);
    }
    // The answer has to be scripted before the click, because the run asks its question as soon as
    // it is started.
    dialogs->script().questionAnswers = {true};
    click("m_pbTrainAll");
    // The add button being enabled again is taken as the end of the run. qWaitFor keeps the event
    // loop going meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([this] { return button("m_pbAdd")->isEnabled(); }, kTrainingWaitMs));
    ASSERT_EQ(questionTexts().size(), 2);
    EXPECT_TRUE(questionTexts()[1].startsWith(QStringLiteral("全部模板更新完成！")));

    std::vector<ICompareModel *> models;
    for (const QString &name : names)
        models.push_back(ctrl->modelManager()->getModel(name)->getCompareModel());
    for (size_t m = 0; m < models.size(); ++m) {
        SCOPED_TRACE(names[int(m)].toStdString());
        ImageCompareModel stored;
        EXPECT_TRUE(stored.load(
            hxAppPaths::toCvPath(appDir.filePath("pattern/template/" + names[int(m)] + "/model.yml"))));
        // Compared without tolerance, so the threshold must survive the way through the YAML file
        // unchanged.
        EXPECT_EQ(stored.getDisThre(), models[m]->getDisThre()) << "the file holds what the model holds";
        for (const cv::Mat &picture : heldOut[m]) {
            // Each picture is offered to all three models at once, so a pass means that its own
            // model won against the other two.
            const FrameRecognition found = recognizeFrame(picture, models);
            EXPECT_EQ(found.model, int(m)) << "distances " << found.distances[0] << " " << found.distances[1] << " "
                                           << found.distances[2];
        }
    }
}

} // namespace
