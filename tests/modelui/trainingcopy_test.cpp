/*
 * Checks that training works on a copy and reaches the model in use and its file together or not
 * at all. A TrainingCopy starts from the live model's state, save() writes the copy to a .tmp file
 * beside the model file, and finish() puts that file in place and hands the result to the live
 * model. Being destroyed without finish(), or failing in it, must leave the live model unchanged.
 */
#include "trainingcopy.h"

#include "hxapppaths.h"
#include "imagecomparemodel.h"
#include "tempappdir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cfloat>

namespace {

class TrainingCopyTest : public AppDirTest
{
protected:
    void SetUp() override
    {
        live.setDisThre(1.25);
        live.setRepeatNum(5);
        // The file must exist beforehand, so that the tests can compare its bytes before and
        // after.
        ASSERT_TRUE(live.save(hxAppPaths::toCvPath(modelFile)));
    }

    QByteArray modelFileBytes() const
    {
        QFile file(modelFile);
        // A file that cannot be opened reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    const QString modelFile = appDir.filePath(QStringLiteral("model.yml"));
    // Built from modelFile, so it has to be declared after it: members are initialised in the
    // order of declaration.
    const QString temporaryFile = modelFile + QStringLiteral(".tmp");
    ImageCompareModel live;
};

TEST_F(TrainingCopyTest, TheModelAndItsFileTakeTheTrainingOnlyWhenItFinishes)
{
    const QByteArray before = modelFileBytes();
    TrainingCopy training(live, modelFile);
    ASSERT_TRUE(training.isValid());
    EXPECT_EQ(training.model().getDisThre(), 1.25) << "the copy starts from the model's state";
    training.model().setDisThre(0.75);
    training.model().setRepeatNum(7);
    ASSERT_TRUE(training.save(nullptr));
    EXPECT_TRUE(QFileInfo::exists(temporaryFile));
    EXPECT_EQ(live.getDisThre(), 1.25);
    EXPECT_EQ(modelFileBytes(), before);

    ASSERT_TRUE(training.finish(nullptr));
    EXPECT_EQ(live.getDisThre(), 0.75);
    EXPECT_EQ(live.getRepeatNum(), 7);
    // The live model must name the final file, not the temporary one the copy was saved to.
    EXPECT_EQ(live.getFilePath(), hxAppPaths::toCvPath(modelFile));
    EXPECT_FALSE(QFileInfo::exists(temporaryFile));
    ImageCompareModel stored;
    ASSERT_TRUE(stored.load(hxAppPaths::toCvPath(modelFile)));
    EXPECT_EQ(stored.getDisThre(), 0.75);
}

TEST_F(TrainingCopyTest, AnUnfinishedTrainingLeavesNothingBehind)
{
    const QByteArray before = modelFileBytes();
    {
        // The inner scope destroys the copy after a save but without finish(), which has to remove
        // the temporary file.
        TrainingCopy training(live, modelFile);
        training.model().setDisThre(DBL_MAX);
        ASSERT_TRUE(training.save(nullptr));
    }
    EXPECT_FALSE(QFileInfo::exists(temporaryFile));
    EXPECT_EQ(live.getDisThre(), 1.25);
    EXPECT_EQ(modelFileBytes(), before);
}

TEST_F(TrainingCopyTest, FinishFailsWithoutASaveOrWhenTheFileCannotBeReplaced)
{
    TrainingCopy unsaved(live, modelFile);
    unsaved.model().setDisThre(0.5);
    QString why;
    // Nothing has been saved, so there is no file to put in place and finish() refuses with a
    // reason.
    EXPECT_FALSE(unsaved.finish(&why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(live.getDisThre(), 1.25);

    // A folder with something in it where the model file should go.
    const QString blocked = appDir.filePath(QStringLiteral("blocked/model.yml"));
    // Writing keep makes model.yml a folder that is not empty, which a file cannot replace. save()
    // still succeeds, since its .tmp file lies beside that folder.
    appDir.writeFile(QStringLiteral("blocked/model.yml/keep"), "x");
    TrainingCopy training(live, blocked);
    training.model().setDisThre(0.5);
    ASSERT_TRUE(training.save(nullptr));
    EXPECT_FALSE(training.finish(&why));
    EXPECT_TRUE(why.contains(QStringLiteral("cannot replace")));
    // The failed replacement must not reach the live model, or it would differ from what is on
    // disk.
    EXPECT_EQ(live.getDisThre(), 1.25);
}

} // namespace
