/*
 * Turns a computed visual field into a JSON object of plain keys. Each region becomes a small
 * object of counts and times, and each estimate becomes a group of keys. Verdicts and the reasons
 * a figure is missing become lowercase words. An absent optional value is written as JSON null
 * instead of being left out, so every key is present in every object. visualFieldJson builds the
 * whole object in one pass from the field's members, using the helpers in the anonymous namespace.
 */
#include "insights/visual_field_json.h"

#include "insights/field_lines.h"

#include <QJsonArray>

namespace kez {

namespace {

// Keeps an absent value as an explicit null, so a reader sees the key with no figure instead of
// finding the key missing.
QJsonValue optional(const std::optional<double>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// missRate() is computed from the region, so a region with no steps may give no rate, and then
// miss_rate is written as null.
QJsonObject regionJson(const FieldRegion& region) {
    return QJsonObject{{QStringLiteral("steps"), region.steps},
                       {QStringLiteral("hits"), region.hits},
                       {QStringLiteral("misses"), region.misses},
                       {QStringLiteral("miss_rate"), optional(region.missRate())},
                       {QStringLiteral("mean_ms"), optional(region.meanMs)},
                       {QStringLiteral("median_ms"), optional(region.medianMs)}};
}

// A missing verdict becomes null, and a present one becomes a word.
QJsonValue verdictJson(const std::optional<FieldVerdict>& verdict) {
    if (!verdict)
        return QJsonValue(QJsonValue::Null);
    switch (*verdict) {
    case FieldVerdict::Clear:
        return QStringLiteral("clear");
    case FieldVerdict::Possible:
        return QStringLiteral("possible");
    // None leaves the switch and falls through to the final return, so it is written as "none".
    case FieldVerdict::None:
        break;
    }
    // This also covers any enum value the switch does not list.
    return QStringLiteral("none");
}

// The estimate's keys, all null without an estimate.
void insertEstimate(QJsonObject& object, const std::optional<FieldEstimate>& estimate, double level) {
    object.insert(QStringLiteral("estimate_ms"), estimate ? QJsonValue(estimate->ms) : QJsonValue());
    object.insert(QStringLiteral("standard_error_ms"),
                  estimate ? QJsonValue(estimate->standardErrorMs) : QJsonValue());
    object.insert(QStringLiteral("interval_ms"),
                  estimate ? QJsonValue(QJsonArray{estimate->interval.low, estimate->interval.high})
                           : QJsonValue());
    // The level is written even when there is no estimate, so the object keeps the same shape with
    // null figures.
    object.insert(QStringLiteral("level"), level);
}

QJsonObject differenceJson(const FieldDifference& difference) {
    QJsonObject object;
    // A left/right or upper/lower difference uses the side interval level, while trendJson uses
    // the trend level.
    insertEstimate(object, difference.estimate, SideIntervalLevel);
    object.insert(QStringLiteral("verdict"), verdictJson(difference.verdict));
    QJsonValue noFigure; // null: there is a figure
    // Any gap other than these two leaves no_figure as null.
    if (difference.gap == FieldGap::TooFewHits)
        noFigure = QStringLiteral("too_few_hits");
    else if (difference.gap == FieldGap::Singular)
        noFigure = QStringLiteral("singular_fit");
    object.insert(QStringLiteral("no_figure"), noFigure);
    return object;
}

// The first and second labels name the two sides. For example, with "left" and "right", a marked
// result whose first side has more misses gives "left". An unmarked result gives null.
QJsonObject missesJson(const FieldMisses& misses, const char* first, const char* second) {
    return QJsonObject{
        {QStringLiteral("fisher_p"), optional(misses.p)},
        {QStringLiteral("more_misses"),
         misses.marked ? QJsonValue(QLatin1String(misses.firstHasMore ? first : second)) : QJsonValue()},
    };
}

QJsonObject fitJson(const SideFit& fit) {
    return QJsonObject{{QStringLiteral("hits"), fit.hits},
                       {QStringLiteral("singular"), fit.singular},
                       {QStringLiteral("degrees_of_freedom"), fit.degreesOfFreedom},
                       {QStringLiteral("intercept_ms"), optional(fit.interceptMs)},
                       {QStringLiteral("residual_sd_ms"), optional(fit.residualSdMs)}};
}

// The slope and the edge-minus-centre difference each get their own nested object, built by
// insertEstimate.
QJsonObject trendJson(const FieldTrend& trend) {
    QJsonObject slope;
    insertEstimate(slope, trend.slope, TrendIntervalLevel);
    QJsonObject centreToEdge;
    insertEstimate(centreToEdge, trend.centreToEdge, TrendIntervalLevel);
    // ring_span is null whenever there is no slope estimate, even though trend.ringSpan holds a
    // number.
    return QJsonObject{{QStringLiteral("rings_with_two_hits"), trend.ringsWithTwoHits},
                       {QStringLiteral("ring_span"), trend.slope ? QJsonValue(trend.ringSpan) : QJsonValue()},
                       {QStringLiteral("slope_ms_per_ring"), slope},
                       {QStringLiteral("edge_minus_centre"), centreToEdge},
                       {QStringLiteral("verdict"), verdictJson(trend.verdict)}};
}

} // namespace

// Rings keep their order from field.rings in the array.
QJsonObject visualFieldJson(const VisualField& field) {
    QJsonArray rings;
    for (const FieldRegion& ring : field.rings)
        rings.append(regionJson(ring));
    // The method string tags the format of this object. The quadrants are read by index: 0 is
    // upper left, 1 upper right, 2 lower left and 3 lower right.
    return QJsonObject{
        {QStringLiteral("method"), QStringLiteral("ols-t/1")},
        {QStringLiteral("grid"),
         QJsonObject{{QStringLiteral("width"), field.width}, {QStringLiteral("height"), field.height}}},
        {QStringLiteral("includes_reach"), field.includesReach},
        {QStringLiteral("verdicts_given"), field.givesVerdicts()},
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
        {QStringLiteral("fit"), fitJson(field.fit)},
        {QStringLiteral("left_minus_right"), differenceJson(field.leftRight)},
        {QStringLiteral("upper_minus_lower"), differenceJson(field.upperLower)},
        {QStringLiteral("left_right_misses"), missesJson(field.leftRightMisses, "left", "right")},
        {QStringLiteral("upper_lower_misses"), missesJson(field.upperLowerMisses, "upper", "lower")},
        {QStringLiteral("ring_trend"), trendJson(field.ringTrend)},
        {QStringLiteral("lines"), QJsonArray::fromStringList(fieldLines(field, FieldLanguage::English))},
    };
}

} // namespace kez
