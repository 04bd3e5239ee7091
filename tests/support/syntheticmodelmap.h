#pragma once

#include <QMap>
#include <QString>

class WheelModel;

// A name-to-model map as the model library keeps it, of entries made in memory only (no files,
// no table), each in a chosen training state with a chosen number of tiny template pictures.
// Owns its entries.
class SyntheticModelMap
{
public:
    // The training states of IWheelModel::modelState; a never calibrated model is trained but
    // has no own-picture statistics, which modelState counts as untrained.
    enum class State { Separating = 0, Untrained = 1, NotSeparating = 2, NeverCalibrated = 3 };

    SyntheticModelMap() = default;
    ~SyntheticModelMap();
    SyntheticModelMap(const SyntheticModelMap &) = delete;
    SyntheticModelMap &operator=(const SyntheticModelMap &) = delete;

    // Adds (or replaces) the entry `name` with `pictures` template pictures.
    WheelModel &add(const QString &name, int pictures = 0, State state = State::Untrained, bool addTrain = true);
    // Takes the entry out of the map and deletes it, as the library's delete does.
    void remove(const QString &name);
    QMap<QString, WheelModel *> *map();

private:
    QMap<QString, WheelModel *> m_models;
};
