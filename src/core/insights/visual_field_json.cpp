#include "insights/visual_field_json.h"

#include <QJsonArray>

namespace kez {

namespace {

QJsonValue optional(const std::optional<double>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonObject regionJson(const FieldRegion& region) {
    return QJsonObject{{QStringLiteral("steps"), region.steps},
                       {QStringLiteral("hits"), region.hits},
                       {QStringLiteral("misses"), region.misses},
                       {QStringLiteral("miss_rate"), optional(region.missRate())},
                       {QStringLiteral("mean_ms"), optional(region.meanMs)},
                       {QStringLiteral("median_ms"), optional(region.medianMs)}};
}

QJsonValue intervalJson(const std::optional<FieldInterval>& interval) {
    if (!interval)
        return QJsonValue(QJsonValue::Null);
    return QJsonArray{interval->low, interval->high};
}

QJsonObject asymmetryJson(const FieldAsymmetry& asymmetry) {
    return QJsonObject{{QStringLiteral("difference_ms"), optional(asymmetry.differenceMs)},
                       {QStringLiteral("interval_ms"), intervalJson(asymmetry.interval)},
                       {QStringLiteral("marked"), asymmetry.marked},
                       {QStringLiteral("miss_rate_difference"), optional(asymmetry.missRateDifference)}};
}

} // namespace

QJsonObject visualFieldJson(const VisualField& field) {
    QJsonArray rings;
    for (const FieldRegion& ring : field.rings)
        rings.append(regionJson(ring));
    return QJsonObject{
        {QStringLiteral("grid"), QJsonObject{{QStringLiteral("width"), field.width},
                                             {QStringLiteral("height"), field.height}}},
        {QStringLiteral("includes_reach"), field.includesReach},
        {QStringLiteral("seed"), QString::number(field.seed)},
        {QStringLiteral("left"), regionJson(field.left)},
        {QStringLiteral("right"), regionJson(field.right)},
        {QStringLiteral("upper"), regionJson(field.upper)},
        {QStringLiteral("lower"), regionJson(field.lower)},
        {QStringLiteral("quadrants"),
         QJsonObject{{QStringLiteral("upper_left"), regionJson(field.quadrants[0])},
                     {QStringLiteral("upper_right"), regionJson(field.quadrants[1])},
                     {QStringLiteral("lower_left"), regionJson(field.quadrants[2])},
                     {QStringLiteral("lower_right"), regionJson(field.quadrants[3])}}},
        {QStringLiteral("rings"), rings},
        {QStringLiteral("left_minus_right"), asymmetryJson(field.leftRight)},
        {QStringLiteral("upper_minus_lower"), asymmetryJson(field.upperLower)},
        {QStringLiteral("ring_trend"),
         QJsonObject{{QStringLiteral("slope_ms_per_ring"), optional(field.ringTrend.slopeMsPerRing)},
                     {QStringLiteral("interval_ms"), intervalJson(field.ringTrend.interval)}}},
        {QStringLiteral("marked"), QJsonArray::fromStringList(markedAsymmetryLines(field))},
    };
}

} // namespace kez
