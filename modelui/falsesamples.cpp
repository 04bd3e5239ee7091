/*
 * Picks model names from a map of name to distance. QMap iterates in ascending key order, and both
 * methods build on that for their name order.
 */
#include "falsesamples.h"

#include <QPair>
#include <QVector>

#include <algorithm>
#include <cfloat>
#include <cmath>

QStringList FalseSamples::notRejected(const QMap<QString, double> &scores)
{
    QStringList names;
    for (auto it = scores.cbegin(); it != scores.cend(); ++it) {
        if (it.value() != DBL_MAX)
            names << it.key();
    }
    return names;
}

QStringList FalseSamples::closerHalf(const QMap<QString, double> &scores)
{
    QVector<QPair<QString, double>> ranked;
    for (auto it = scores.cbegin(); it != scores.cend(); ++it)
        ranked.append({it.key(), it.value()});
    // A distance that is not a number is a rejection; it must not break the ordering.
    const auto distance = [](const QPair<QString, double> &entry) {
        return std::isnan(entry.second) ? DBL_MAX : entry.second;
    };
    // The stable sort keeps that name order among equal distances, rejected entries included.
    std::stable_sort(ranked.begin(), ranked.end(), [&](const QPair<QString, double> &a, const QPair<QString, double> &b) {
        return distance(a) < distance(b);
    });
    // Rounds up: 5 models give 3, 4 give 2, 1 gives 1, and an empty map gives none.
    const int taken = (ranked.size() + 1) / 2;
    QStringList names;
    for (int i = 0; i < taken; ++i)
        names << ranked[i].first;
    return names;
}
