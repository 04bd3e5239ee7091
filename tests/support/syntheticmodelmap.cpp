#include "syntheticmodelmap.h"

#include "imagecomparemodel.h"
#include "templateimageset.h"
#include "wheelmodel.h"

#include <opencv2/core.hpp>

#include <memory>

namespace {

// Side of the template pictures: the table only counts them.
constexpr int kPictureSide = 4;

// A comparison model whose own pictures were measured (their mean distance is 0.5).
class CalibratedModel : public ImageCompareModel
{
public:
    double getTrueSampleDisMean() const override { return 0.5; }
};

} // namespace

SyntheticModelMap::~SyntheticModelMap()
{
    qDeleteAll(m_models);
}

WheelModel &SyntheticModelMap::add(const QString &name, int pictures, State state, bool addTrain)
{
    remove(name);
    auto *entry = new WheelModel;
    entry->setName(name);
    entry->setAddTrain(addTrain);
    for (int i = 0; i < pictures; ++i) {
        entry->getTemplateSet()->add(cv::Mat(kPictureSide, kPictureSide, CV_8UC1, cv::Scalar(i)),
                                     QStringLiteral("%1_%2").arg(name).arg(i), QString());
    }
    if (state != State::Untrained) {
        std::unique_ptr<ICompareModel> untrained(entry->getCompareModel());
        auto *compare = state == State::NeverCalibrated ? new ImageCompareModel : new CalibratedModel;
        entry->setCompareModel(compare);
        compare->setBaseImage(cv::Mat(kPictureSide, kPictureSide, CV_8UC1, cv::Scalar(128)));
        // Own pictures' largest distance: the smallest positive double; foreign pictures' smallest:
        // -1 (not computed) or well above it.
        if (state == State::Separating)
            compare->setFalseSampleMinDis(1.0);
    }
    m_models.insert(name, entry);
    return *entry;
}

void SyntheticModelMap::remove(const QString &name)
{
    delete m_models.take(name);
}

QMap<QString, WheelModel *> *SyntheticModelMap::map()
{
    return &m_models;
}
