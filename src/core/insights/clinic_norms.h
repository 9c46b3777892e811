#pragma once
// How an athlete compares with the clinic's other clients on one protocol. One value per
// client, the median RT Ave of the client's series (the tests real_change.h counts), so a
// client tested a hundred times weighs as much as one tested three times. Optionally only the
// clients of one gender, and only the tests at which the client's age lay in a range (which
// leaves out clients without a birth date). The percentiles and a test's "faster than" figure
// need at least MinimumNormClients clients; with fewer only the count is given.

#include <QtGlobal>
#include <optional>
#include <vector>

namespace kez {

inline constexpr int MinimumNormClients = 20;

// One series test of the protocol with what the filters read of its client.
struct NormTest {
    qint64 clientId = 0;
    qint64 created = 0;          // test_CREATION, stored seconds
    double rtAve = 0;            // test_RT_AVE in ms
    std::optional<int> gender;   // client_GENDER: 0 female, 1 male; absent without a client row
    std::optional<qint64> birth; // client_DOB, stored seconds; absent when not recorded
};

struct NormFilter {
    std::optional<int> gender; // 0 female, 1 male
    std::optional<int> minAge; // whole years at the test's date, both ends included
    std::optional<int> maxAge;

    bool filtersAge() const { return minAge || maxAge; }
};

struct ClinicNorms {
    std::vector<double> clientValues; // one per client, ascending
    std::vector<qint64> clientIds;    // the client of each value

    int clients() const { return int(clientValues.size()); }
    bool enoughClients() const { return clients() >= MinimumNormClients; }
    // The p-th percentile (p in 0..1) by linear interpolation between closest ranks (type 7);
    // absent with too few clients.
    std::optional<double> percentile(double p) const;
    // 100 x (client values greater than `rtAve` + half those equal to it) / n: the share of the
    // clinic's clients this time is faster than. Absent with too few clients.
    std::optional<double> fasterThanPercent(double rtAve) const;
    // The norms of the other clients: these without `clientId`'s value.
    ClinicNorms without(qint64 clientId) const;
};

// A client's place among the clinic's other clients: the client's own median RT Ave over its
// series against the other clients' medians, so that one good or bad day does not make it.
struct ClientStanding {
    double medianMs = 0;  // the client's median RT Ave over its series (up to the judged test)
    int tests = 0;        // the tests that median is taken over
    int otherClients = 0; // the clients it is compared with
    // 100 x (other clients' values greater than the median + half those equal) / their number;
    // absent with fewer than MinimumNormClients other clients.
    std::optional<double> fasterThanPercent;
};

// `seriesValues`: the RT Aves of the client's series up to the judged test.
ClientStanding clientStanding(const ClinicNorms& norms, qint64 clientId, std::vector<double> seriesValues);

// The percentiles every norm states.
inline constexpr double NormPercentiles[] = {0.10, 0.25, 0.50, 0.75, 0.90};

// Whole years from the birth date to the test's date (both read as local wall-clock dates):
// one year less while that year's birthday is still to come.
int ageAtTest(qint64 birthSeconds, qint64 testSeconds);

// The median (the mean of the two middle values for an even count); 0 for no values.
double medianOf(std::vector<double> values);

// Type 7 percentile of ascending `sorted` values (not empty), p in 0..1.
double percentileType7(const std::vector<double>& sorted, double p);

// The norms of the tests that pass the filter.
ClinicNorms clinicNorms(const std::vector<NormTest>& tests, const NormFilter& filter = {});

} // namespace kez
