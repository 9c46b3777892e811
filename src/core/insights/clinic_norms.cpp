/*
 * Builds one reference value per client and places a time or a client among them. clinicNorms
 * filters the tests, groups them by client and keeps each client's median in an ascending vector,
 * with a parallel vector of client ids. percentile and fasterThanPercent read the sorted vector.
 * clientStanding first removes the client's own entry through without() and then compares its
 * median with the rest.
 */
#include "insights/clinic_norms.h"

#include "insights/median.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <map>

namespace kez {

namespace {

// Stored seconds are local wall-clock seconds since 1970-01-01 00:00 (no zone shift), so the
// day count alone gives the local date: no time zone, and no QDateTime per test.
QDate wallClockDate(qint64 seconds) {
    // Integer division truncates toward zero, so negative seconds are shifted first to get a
    // floor: -1 gives day -1, which is 1969-12-31.
    const qint64 days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    return QDate::fromJulianDay(QDate(1970, 1, 1).toJulianDay() + days);
}

} // namespace

int ageAtTest(qint64 birthSeconds, qint64 testSeconds) {
    const QDate birth = wallClockDate(birthSeconds);
    const QDate test = wallClockDate(testSeconds);
    int years = test.year() - birth.year();
    // A birthday on 29 February counts as passed only from 1 March in non-leap years, because on
    // 28 February the day check still subtracts one.
    if (test.month() < birth.month() || (test.month() == birth.month() && test.day() < birth.day()))
        --years;
    return years;
}

double percentileType7(const std::vector<double>& sorted, double p) {
    // With 24 values and p = 0.1, h = 2.3 and the result is sorted[2] + 0.3 × (sorted[3] −
    // sorted[2]). At p = 1, h is the last index and the guard returns the last value.
    const double h = double(sorted.size() - 1) * p;
    const std::size_t low = std::size_t(std::floor(h));
    if (low + 1 >= sorted.size())
        return sorted.back();
    return sorted[low] + (h - double(low)) * (sorted[low + 1] - sorted[low]);
}

std::optional<double> ClinicNorms::percentile(double p) const {
    if (!enoughClients())
        return std::nullopt;
    return percentileType7(clientValues, p);
}

std::optional<double> ClinicNorms::fasterThanPercent(double rtAve) const {
    if (!enoughClients())
        return std::nullopt;
    // The values are ascending: the equal ones start at lower_bound, the greater at upper_bound.
    const auto equalFrom = std::lower_bound(clientValues.begin(), clientValues.end(), rtAve);
    const auto greaterFrom = std::upper_bound(equalFrom, clientValues.end(), rtAve);
    // With 20 clients, 12 slower than rtAve and 2 equal to it, the result is 100 × (12 + 1) / 20 =
    // 65.
    const double greater = double(clientValues.end() - greaterFrom);
    const double equal = double(greaterFrom - equalFrom);
    return 100.0 * (greater + equal / 2) / double(clients());
}

ClinicNorms ClinicNorms::without(qint64 clientId) const {
    ClinicNorms others;
    // Filtering in order keeps the values ascending and the ids aligned. A clientId that is not
    // present yields a full copy.
    for (std::size_t i = 0; i < clientValues.size(); ++i) {
        if (clientIds[i] != clientId) {
            others.clientValues.push_back(clientValues[i]);
            others.clientIds.push_back(clientIds[i]);
        }
    }
    return others;
}

ClientStanding clientStanding(const ClinicNorms& norms, qint64 clientId, std::vector<double> seriesValues) {
    ClientStanding standing;
    standing.tests = int(seriesValues.size());
    standing.medianMs = medianOf(std::move(seriesValues));
    const ClinicNorms others = norms.without(clientId);
    standing.otherClients = others.clients();
    // With no series tests, the median is medianOf's 0 and fasterThanPercent stays absent.
    if (standing.tests > 0)
        standing.fasterThanPercent = others.fasterThanPercent(standing.medianMs);
    return standing;
}

ClinicNorms clinicNorms(const std::vector<NormTest>& tests, const NormFilter& filter) {
    std::map<qint64, std::vector<double>> byClient;
    for (const NormTest& test : tests) {
        // When a gender is filtered for, a test with no client gender never matches it. Age is
        // judged per test, so a client may keep only some of its tests.
        if (filter.gender && test.gender != filter.gender)
            continue;
        if (filter.filtersAge()) {
            if (!test.birth)
                continue;
            const int age = ageAtTest(*test.birth, test.created);
            if ((filter.minAge && age < *filter.minAge) || (filter.maxAge && age > *filter.maxAge))
                continue;
        }
        byClient[test.clientId].push_back(test.rtAve);
    }
    std::vector<std::pair<double, qint64>> medians;
    medians.reserve(byClient.size());
    for (auto& [client, values] : byClient)
        medians.emplace_back(medianOf(std::move(values)), client);
    // The pairs sort by median and then by client id, so equal medians come out in a fixed order.
    std::sort(medians.begin(), medians.end());
    ClinicNorms norms;
    norms.clientValues.reserve(medians.size());
    norms.clientIds.reserve(medians.size());
    for (const auto& [value, client] : medians) {
        norms.clientValues.push_back(value);
        norms.clientIds.push_back(client);
    }
    return norms;
}

} // namespace kez
