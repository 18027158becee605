#pragma once
// The records of the installations the benchmarks load into the fake
// manager, as the manager writes them: walls of 1920 x 1080, inputs of
// 1080p and online.

#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <QString>

namespace bench {

inline QJsonObject windowRecord(qint64 id, qint64 signalID, QRect r, int layer)
{
    return QJsonObject{{"wndID", id},
                       {"signalID", signalID},
                       {"x", r.x()},
                       {"y", r.y()},
                       {"w", r.width()},
                       {"h", r.height()},
                       {"index", int(id % 100)},
                       {"layer", layer},
                       {"isLocked", false},
                       {"keepRatio", false},
                       {"isAudioOutput", false},
                       {"isSvep", false},
                       {"contrastLine", false}};
}

// A wall with no guide lines.
inline QJsonObject wallRecord(qint64 id, const QString& name, const QJsonArray& windows = {})
{
    return QJsonObject{
        {"scrnID", id},      {"name", name}, {"width", 1920}, {"height", 1080}, {"splitLine", QJsonArray{}},
        {"wndInfo", windows}};
}

inline QJsonObject inputRecord(qint64 id, const QString& name)
{
    return QJsonObject{
        {"signalID", id}, {"signalName", name}, {"status", 2}, {"sourceWidth", 1920}, {"sourceHeight", 1080}};
}

// These walls, presets, loops and inputs, and nothing else.
inline QJsonObject installationRecord(const QJsonArray& walls, const QJsonArray& presets = {},
                                      const QJsonArray& loops = {}, const QJsonArray& inputs = {})
{
    return QJsonObject{
        {"screens", walls},     {"scenes", presets}, {"sceneGroups", QJsonArray{}},  {"loops", loops},
        {"osds", QJsonArray{}}, {"signals", inputs}, {"signalGroups", QJsonArray{}}, {"cameras", QJsonArray{}}};
}

} // namespace bench
