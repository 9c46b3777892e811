/*
 * Turns a test's change figures, a protocol's clinic norms and a stored test's standing into JSON
 * objects in which a missing figure is written as null rather than left out. Small helpers convert
 * optionals and enum values to JSON values. insertSeriesFigures writes the series keys for two
 * callers: changeFiguresJson, which first adds the test's own id, time and RT Ave, and
 * standingJson, which may pass no figures. standingJson also nests a clinic object that
 * insertClientStanding fills.
 */
#include "insights/change_json.h"

#include "data/unix_time.h"

#include <QJsonArray>

namespace kez {

namespace {

// An absent value becomes an explicit null, so the key is still written.
QJsonValue orNull(const std::optional<double>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue orNull(const std::optional<int>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Any source other than Clinic is written as "client".
QJsonValue typicalErrorSourceKey(TypicalErrorSource source) {
    return source == TypicalErrorSource::Clinic ? QStringLiteral("clinic") : QStringLiteral("client");
}

// The figures that follow from the series, with or without a test's own keys.
void insertSeriesFigures(QJsonObject& object, const ChangeFigures* f) {
    // With f null, as standingJson passes for a test without figures, every key below is null. The
    // keys guarded by enough dereference typicalErrorSource and degreesOfFreedom unchecked, so
    // they rely on both being set whenever enoughTests() holds.
    const bool enough = f && f->enoughTests();
    object.insert(QStringLiteral("series_tests"),
                  f ? QJsonValue(f->seriesTests) : QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("typical_error_ms"), orNull(f ? f->typicalErrorMs : std::nullopt));
    object.insert(QStringLiteral("te_source"),
                  enough ? typicalErrorSourceKey(*f->typicalErrorSource) : QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("df"),
                  enough ? QJsonValue(*f->degreesOfFreedom) : QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("threshold_ms"), orNull(f ? f->thresholdMs : std::nullopt));
    object.insert(QStringLiteral("mdc95_ms"), orNull(f ? f->mdc95Ms : std::nullopt));
    object.insert(QStringLiteral("baseline_ms"), orNull(f ? f->baselineMs : std::nullopt));
    QJsonArray baseline;
    if (enough) {
        for (const qint64 id : f->baselineTestIds)
            baseline.append(id);
    }
    // With too few tests this key is null, not an empty array.
    object.insert(QStringLiteral("baseline_tests"),
                  enough ? QJsonValue(baseline) : QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("change_ms"), orNull(f ? f->changeMs : std::nullopt));
    object.insert(QStringLiteral("change_percent"), orNull(f ? f->changePercent : std::nullopt));
    object.insert(QStringLiteral("real"), enough ? QJsonValue(f->real) : QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("faster"), enough ? QJsonValue(f->faster) : QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("learning"),
                  enough ? QJsonValue(f->learning) : QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("recent_shift_ms"), orNull(f ? f->recentShiftMs : std::nullopt));
    // series_tests and settled are written whenever f exists, even with too few tests.
    object.insert(QStringLiteral("settled"), f ? QJsonValue(f->settled) : QJsonValue(QJsonValue::Null));
}

} // namespace

void insertClientStanding(QJsonObject& object, const std::optional<ClientStanding>& client) {
    // A default QJsonValue is null, so with no client standing all four keys are null.
    object.insert(QStringLiteral("client_median_ms"), client ? QJsonValue(client->medianMs) : QJsonValue());
    object.insert(QStringLiteral("client_median_tests"), client ? QJsonValue(client->tests) : QJsonValue());
    object.insert(QStringLiteral("other_clients"), client ? QJsonValue(client->otherClients) : QJsonValue());
    object.insert(QStringLiteral("client_faster_than_percent"),
                  orNull(client ? client->fasterThanPercent : std::nullopt));
}

QJsonValue seriesExclusionKey(SeriesExclusion exclusion) {
    switch (exclusion) {
    // None, and any value not listed here, falls through to the null after the switch.
    case SeriesExclusion::None:
        break;
    case SeriesExclusion::ProtocolChanged:
        return QStringLiteral("protocol_changed");
    case SeriesExclusion::ProgramTest:
        return QStringLiteral("testing_program");
    case SeriesExclusion::NoReactionTime:
        return QStringLiteral("no_rt_ave");
    }
    return QJsonValue(QJsonValue::Null);
}

QJsonObject changeFiguresJson(const ChangeFigures& figures) {
    QJsonObject object;
    object.insert(QStringLiteral("test_UNID"), figures.testId);
    object.insert(QStringLiteral("created_local"), StoredTimeIsoText(figures.created));
    object.insert(QStringLiteral("rt_ave"), figures.rtAve);
    insertSeriesFigures(object, &figures);
    return object;
}

QJsonObject clinicNormsJson(const ClinicNorms& norms, const NormFilter& filter) {
    QJsonObject object;
    // Gender code 1 is written as "M" and any other stored code as "F".
    object.insert(QStringLiteral("gender"),
                  filter.gender ? QJsonValue(*filter.gender == 1 ? QStringLiteral("M") : QStringLiteral("F"))
                                : QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("age_min"), orNull(filter.minAge));
    object.insert(QStringLiteral("age_max"), orNull(filter.maxAge));
    object.insert(QStringLiteral("clients"), norms.clients());
    object.insert(QStringLiteral("enough_clients"), norms.enoughClients());
    if (norms.enoughClients()) {
        QJsonObject percentiles;
        // Each key is the fraction times 100, rounded: 0.1 gives "p10". Dereferencing the
        // percentile is done only inside this branch, where enoughClients() held.
        for (const double p : NormPercentiles)
            percentiles.insert(QStringLiteral("p%1").arg(qRound(p * 100)), *norms.percentile(p));
        object.insert(QStringLiteral("percentiles"), percentiles);
    } else {
        object.insert(QStringLiteral("percentiles"), QJsonValue(QJsonValue::Null));
    }
    return object;
}

QJsonObject standingJson(const TestStanding& standing) {
    QJsonObject object;
    object.insert(QStringLiteral("left_out"), seriesExclusionKey(standing.exclusion));
    // With no figures this passes nullptr, so the series keys are all present but null.
    insertSeriesFigures(object, standing.change ? &*standing.change : nullptr);
    QJsonObject clinic;
    clinic.insert(QStringLiteral("clients"), standing.norms.clients());
    // This is the single test's own figure. client_faster_than_percent, written next by
    // insertClientStanding, ranks the client's median instead.
    clinic.insert(QStringLiteral("faster_than_percent"), orNull(standing.fasterThanPercent));
    insertClientStanding(clinic, standing.client);
    object.insert(QStringLiteral("clinic"), clinic);
    return object;
}

} // namespace kez
