#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Which other models lend their pictures as false samples when a model is trained, chosen by the
// distance of each one's first picture to the freshly trained model (DBL_MAX: rejected). The two
// training runs choose differently, and stored model files depend on each choice.
class FalseSamples
{
public:
    // Train one model: every other model whose first picture the model does not reject, in
    // ascending name order.
    static QStringList notRejected(const QMap<QString, double> &scores);
    // Retrain all models: the closer half, rounded up, of all other models (rejected ones
    // included), closest first; models at equal distances keep their name order.
    static QStringList closerHalf(const QMap<QString, double> &scores);
};
