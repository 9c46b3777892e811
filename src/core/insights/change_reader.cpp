#include "insights/change_reader.h"

#include "data/bound_statement.h"
#include "data/sql_dialect.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

namespace kez {

namespace {

template <typename T> std::optional<T> failed(QString* error, const QString& text) {
    if (error)
        *error = text;
    return std::nullopt;
}

std::optional<qint64> optionalInteger(const QVariant& value) {
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

} // namespace

const ChangeFigures* SeriesChange::find(qint64 testId) const {
    for (const ChangeFigures& figures : tests) {
        if (figures.testId == testId)
            return &figures;
    }
    return nullptr;
}

const ChangeFigures* SeriesChange::last() const {
    return tests.empty() ? nullptr : &tests.back();
}

std::optional<std::vector<SeriesPoint>> ChangeReader::seriesPoints(qint64 clientId, qint64 protocolId,
                                                                   QString* error) const {
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    const QString failure =
        execBound(query, {QStringLiteral("select test_UNID, test_CREATION, test_RT_AVE from tests "
                                         "where client_UNID = ? and protocol_UNID = ? and %1 "
                                         "order by test_CREATION, test_UNID")
                              .arg(seriesCondition()),
                          {clientId, protocolId}});
    if (!failure.isEmpty())
        return failed<std::vector<SeriesPoint>>(error, failure);
    std::vector<SeriesPoint> points;
    while (query.next())
        points.push_back({query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toDouble(),
                          std::nullopt});
    return points;
}

namespace {

QString pooledSeriesStatement() {
    // A series' spread of differences about its own mean difference after its n-th test is
    // v(n) = Σ d² - S² / (n - 1), S = the last minus the first test (Σ d), and v(2) = 0. What the
    // n-th test adds, v(n) - v(n - 1), follows from that test's own d, S and n alone:
    // d² - S² / (n - 1) + (S - d)² / (n - 2). So one pass over each client's tests in series
    // order gives every test's addition, and their running sum over the protocol in the order of
    // saving gives the pooled spread at every time of saving (tests saved in the same second
    // count together). Only the client's rows come back. Values become doubles before any
    // arithmetic: the server divides integers as integers.
    return QStringLiteral(
               "with steps as (select client_UNID as c, test_UNID as id, test_CREATION as t, "
               "cast(test_RT_AVE as double precision) as x, "
               "row_number() over w as n, "
               "cast(test_RT_AVE as double precision) - lag(cast(test_RT_AVE as double precision)) over w as "
               "d, "
               "cast(test_RT_AVE as double precision) - first_value(cast(test_RT_AVE as double precision)) "
               "over w as s "
               "from tests where protocol_UNID = ? and %1 "
               "window w as (partition by client_UNID order by test_CREATION, test_UNID)), "
               "pooled as (select c, id, t, x, "
               "sum(case when n >= 3 then d * d - s * s / (n - 1) + (s - d) * (s - d) / (n - 2) else 0 end) "
               "over (order by t) as ss, "
               "sum(case when n >= 3 then 1 else 0 end) over (order by t) as df, "
               "sum(case when n = 3 then 2 when n > 3 then 1 else 0 end) over (order by t) as pairs "
               "from steps) "
               "select id, t, x, ss, df, pairs from pooled where c = ? order by t, id")
        .arg(seriesCondition());
}

} // namespace

std::optional<std::vector<SeriesPoint>> ChangeReader::pooledSeriesPoints(qint64 clientId, qint64 protocolId,
                                                                         QString* error) const {
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    const QString failure = execBound(query, {pooledSeriesStatement(), {protocolId, clientId}});
    if (!failure.isEmpty())
        return failed<std::vector<SeriesPoint>>(error, failure);
    std::vector<SeriesPoint> points;
    while (query.next()) {
        SeriesPoint point{query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toDouble(),
                          PooledVariation{query.value(3).toDouble(), query.value(4).toLongLong(),
                                          query.value(5).toLongLong()}};
        points.push_back(point);
    }
    return points;
}

std::optional<SeriesChange> ChangeReader::series(qint64 clientId, qint64 protocolId,
                                                 const std::vector<qint64>& baselineTests,
                                                 QString* error) const {
    auto points = pooledSeriesPoints(clientId, protocolId, error);
    if (!points)
        return std::nullopt;
    SeriesChange series;
    series.clientId = clientId;
    series.protocolId = protocolId;
    qint64 missing = 0;
    series.tests = changeAlongSeries(std::move(*points), baselineTests, &missing);
    if (missing != 0)
        return failed<SeriesChange>(
            error, QCoreApplication::translate(
                       "kez::RealChange", "Test %1 is not in the series of client %2 on protocol %3, so it "
                                          "cannot be part of the baseline.")
                       .arg(missing)
                       .arg(clientId)
                       .arg(protocolId));
    return series;
}

std::optional<std::vector<NormTest>> ChangeReader::normTests(qint64 protocolId, QString* error) const {
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // A test whose client row is gone still counts, without a gender or a birth date.
    const QString failure = execBound(
        query,
        {QStringLiteral("select t.client_UNID, t.test_CREATION, t.test_RT_AVE, c.client_GENDER, c.client_DOB "
                        "from tests t left join clients c on c.client_UNID = t.client_UNID "
                        "where t.protocol_UNID = ? and %1")
             .arg(seriesCondition(QStringLiteral("t"))),
         {protocolId}});
    if (!failure.isEmpty())
        return failed<std::vector<NormTest>>(error, failure);
    std::vector<NormTest> tests;
    while (query.next()) {
        NormTest test;
        test.clientId = query.value(0).toLongLong();
        test.created = query.value(1).toLongLong();
        test.rtAve = query.value(2).toDouble();
        if (const auto gender = optionalInteger(query.value(3)))
            test.gender = int(*gender);
        test.birth = optionalInteger(query.value(4));
        tests.push_back(test);
    }
    return tests;
}

std::optional<ClinicNorms> ChangeReader::norms(qint64 protocolId, const NormFilter& filter,
                                               QString* error) const {
    const auto tests = normTests(protocolId, error);
    if (!tests)
        return std::nullopt;
    return clinicNorms(*tests, filter);
}

std::optional<TestStanding> ChangeReader::standing(qint64 testId, const StandingOptions& options,
                                                   QString* error) const {
    TestStanding standing;
    standing.testId = testId;
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        const QString failure = execBound(
            query, {QStringLiteral("select client_UNID, protocol_UNID, test_PROTOCOL_MOD, batch_UNID, "
                                   "test_RT_AVE from tests where test_UNID = ?"),
                    {testId}});
        if (!failure.isEmpty())
            return failed<TestStanding>(error, failure);
        if (!query.next())
            return standing;
        standing.found = true;
        standing.clientId = query.value(0).toLongLong();
        standing.protocolId = query.value(1).toLongLong();
        standing.rtAve = query.value(4).toDouble();
        standing.exclusion =
            seriesExclusionOf(optionalInteger(query.value(2)), optionalInteger(query.value(3)),
                              query.value(4).isNull() ? std::nullopt : std::optional<double>(standing.rtAve));
    }
    standing.exclusionText = seriesExclusionText(standing.exclusion);
    const bool inSeries = standing.exclusion == SeriesExclusion::None;
    std::vector<double> seriesValues; // the client's series up to the test
    if (inSeries) {
        const auto series =
            this->series(standing.clientId, standing.protocolId, options.baselineTests, error);
        if (!series)
            return std::nullopt;
        for (const ChangeFigures& figures : series->tests) {
            seriesValues.push_back(figures.rtAve);
            if (figures.testId == testId) {
                standing.change = figures;
                standing.changeTexts = changeTexts(figures);
                break;
            }
        }
    }
    const auto norms = this->norms(standing.protocolId, options.norms, error);
    if (!norms)
        return std::nullopt;
    standing.norms = *norms;
    // A test outside the series is not compared: its time was not made under the same conditions.
    if (inSeries) {
        standing.client = clientStanding(*norms, standing.clientId, std::move(seriesValues));
        standing.fasterThanPercent = norms->fasterThanPercent(standing.rtAve);
        standing.normTexts = normTexts(*norms, standing.rtAve, *standing.client);
    } else {
        standing.normTexts = normTexts(*norms);
    }
    return standing;
}

QString ensureChangeIndex(const QSqlDatabase& db) {
    // As with the results search's indexes, a station's server account need not change the
    // shared tables: the server installer makes the index.
    if (SqlDialect::of(db).isServer())
        return {};
    QSqlQuery query(db);
    if (!query.exec(QString::fromLatin1(ChangeIndexStatement)))
        return query.lastError().text();
    return {};
}

} // namespace kez
