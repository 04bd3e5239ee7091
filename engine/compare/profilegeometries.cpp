#include "profilegeometries.h"

#include "compareconstants.h"

#include <map>
#include <mutex>
#include <utility>

namespace ProfileGeometries {

namespace {

// Sizes kept at once: a station compares pictures of its models' few sides.
constexpr size_t kKeptSizes = 16;

struct SizeOrder
{
    bool operator()(cv::Size a, cv::Size b) const
    {
        return std::make_pair(a.width, a.height) < std::make_pair(b.width, b.height);
    }
};

// TrelmoUtils::imageCenter of a picture of that size.
cv::Point2f middleOf(cv::Size size)
{
    return cv::Point2f(static_cast<float>(size.width / 2.0), static_cast<float>(size.height / 2.0));
}

// One store per kind of geometry, made on first use of each size.
template <typename Geometry, typename Make>
std::shared_ptr<const Geometry> stored(cv::Size size, Make make)
{
    static std::mutex lock;
    static std::map<cv::Size, std::shared_ptr<const Geometry>, SizeOrder> store;
    const std::lock_guard<std::mutex> guard(lock);
    const auto found = store.find(size);
    if (found != store.end())
        return found->second;
    if (store.size() >= kKeptSizes)
        store.clear();
    std::shared_ptr<const Geometry> geometry = make();
    store.emplace(size, geometry);
    return geometry;
}

} // namespace

std::shared_ptr<const TrelmoUtils::RadialGeometry> radial(cv::Size size)
{
    return stored<TrelmoUtils::RadialGeometry>(
        size, [size] { return std::make_shared<const TrelmoUtils::RadialGeometry>(size, middleOf(size)); });
}

std::shared_ptr<const TrelmoUtils::AngularGeometry> angular(cv::Size size)
{
    return stored<TrelmoUtils::AngularGeometry>(size, [size] {
        return std::make_shared<const TrelmoUtils::AngularGeometry>(size, middleOf(size),
                                                                   CompareConstants::kAngularBinDegrees);
    });
}

} // namespace ProfileGeometries
