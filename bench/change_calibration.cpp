// change-calibration: how often the change figures say what is true, on simulated clinics. Each
// clinic has one protocol and its athletes, tested in rounds (every athlete's test 1, then every
// athlete's test 2, ...): athletes without any change, learning athletes (the mean falls by
// learn x 0.7^k at the k-th test, as kezctl run's learn= draws it) and athletes whose mean steps
// by 1, 2 or 3 typical errors after their sixth test, faster or slower. Every test is 20 strikes
// of a normal reaction time (SD 40 ms), its RT Ave the whole ms the trainer stores. The figures
// are the program's own (real_change.h), judged once with the clinic's pooled error and once
// with the athlete's own series alone.

#include "subcommands.h"

#include "insights/real_change.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace change_calibration {

using namespace kez;

constexpr int TestsPerAthlete = 20;
constexpr int StrikesPerTest = 20;
constexpr double StrikeSdMs = 40;
constexpr double LearnMs = 150;
constexpr int StepAfterTest = 6;
// The SD of an RT Ave around the athlete's mean: the strikes' SD over √20, and the truncation
// to whole ms (a uniform error of 1 ms width).
const double TrueTypicalError = std::sqrt(StrikeSdMs * StrikeSdMs / StrikesPerTest + 1.0 / 12);

enum class Kind { Unchanged, Learning, Step };

struct Athlete {
    Kind kind = Kind::Unchanged;
    double stepTes = 0; // Step: the step in typical errors, negative faster
    double meanMs = 400;
    std::vector<double> rtAves;

    // The mean of the athlete's test k (0-based) without noise.
    double trueMean(int k) const {
        double mean = meanMs;
        if (kind == Kind::Learning)
            mean += LearnMs * std::pow(0.7, double(k));
        if (kind == Kind::Step && k >= StepAfterTest)
            mean += stepTes * TrueTypicalError;
        return mean;
    }
};

// The clinic's athletes: 12 unchanged, 6 learning, and 4 for each step of -3 .. +3 typical
// errors but 0: 42 on the protocol. A quiet clinic has 42 unchanged athletes, so its pooled error
// holds no change at all.
std::vector<Athlete> clinicAthletes(std::mt19937_64& random, bool quiet) {
    std::vector<Athlete> athletes;
    std::uniform_real_distribution<double> level(300, 500);
    auto add = [&](Kind kind, double step) {
        Athlete a;
        a.kind = kind;
        a.stepTes = step;
        a.meanMs = level(random);
        athletes.push_back(a);
    };
    for (int i = 0; i < (quiet ? 42 : 12); ++i)
        add(Kind::Unchanged, 0);
    if (!quiet) {
        for (int i = 0; i < 6; ++i)
            add(Kind::Learning, 0);
        for (const double step : {-3.0, -2.0, -1.0, 1.0, 2.0, 3.0})
            for (int i = 0; i < 4; ++i)
                add(Kind::Step, step);
    }
    std::normal_distribution<double> strike(0, StrikeSdMs);
    for (Athlete& a : athletes) {
        for (int k = 0; k < TestsPerAthlete; ++k) {
            qint64 total = 0;
            for (int s = 0; s < StrikesPerTest; ++s)
                total += std::max<qint64>(100, std::llround(a.trueMean(k) + strike(random)));
            a.rtAves.push_back(double(total / StrikesPerTest));
        }
    }
    return athletes;
}

// A share of cases: how many of how many.
struct Share {
    qint64 hits = 0;
    qint64 cases = 0;
    void count(bool hit) {
        ++cases;
        hits += hit ? 1 : 0;
    }
    QString percent() const {
        return cases == 0 ? QStringLiteral("-")
                          : QString::number(100.0 * double(hits) / double(cases), 'f', 1);
    }
};

// Judged with the clinic's error (0) and with the athlete's own (1) in the mixed clinic, and with
// the clinic's error in the quiet clinic (2).
using Both = std::array<Share, 3>;

struct Tally {
    // Unchanged athletes at tests 4, 6, 10, 20: told "real change"; any real change flagged.
    std::array<Both, 4> unchangedToldReal;
    std::array<Both, 4> unchangedBeyond;
    // Steps at test 7, by step -3 .. +3 (index step + 3): told "real change"; beyond the threshold.
    std::array<Both, 7> stepToldReal;
    std::array<Both, 7> stepBeyond;
    // Learning athletes at tests whose true last three are more than one TE faster than the three
    // before: called settled. By test 6 .. 20 too (index test - 6).
    Both learningSettled;
    std::array<Both, 15> learningSettledAt;
    // The clinic's typical error after every test was saved, summed over the clinics.
    std::array<double, 2> finalTypicalErrorSum{};
    std::array<int, 2> clinics{};
};

constexpr int JudgedTests[] = {4, 6, 10, 20};

void judgeClinic(std::mt19937_64& random, Tally& tally, bool quiet) {
    std::vector<Athlete> athletes = clinicAthletes(random, quiet);
    const int count = int(athletes.size());
    // The pooled variation as each test is saved, round by round in a new order each round.
    std::vector<std::vector<PooledVariation>> pooled(count, std::vector<PooledVariation>(TestsPerAthlete));
    PooledVariationBuilder pool;
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    for (int k = 0; k < TestsPerAthlete; ++k) {
        std::shuffle(order.begin(), order.end(), random);
        for (const int i : order) {
            pool.add(i, athletes[i].rtAves[k]);
            pooled[i][k] = pool.variation();
        }
    }
    tally.finalTypicalErrorSum[quiet ? 1 : 0] +=
        std::sqrt(pool.variation().sumSquares / double(pool.variation().df) / 2);
    ++tally.clinics[quiet ? 1 : 0];
    for (int i = 0; i < count; ++i) {
        const Athlete& a = athletes[i];
        std::vector<SeriesPoint> withClinic, alone;
        for (int k = 0; k < TestsPerAthlete; ++k) {
            withClinic.push_back({k + 1, qint64(k) * 86400, a.rtAves[k], pooled[i][k]});
            alone.push_back({k + 1, qint64(k) * 86400, a.rtAves[k], std::nullopt});
        }
        const std::array<std::vector<ChangeFigures>, 2> judged{changeAlongSeries(withClinic),
                                                               changeAlongSeries(alone)};
        for (int source = 0; source < 2; ++source) {
            if (quiet && source == 1)
                continue; // the own error does not depend on the clinic: measured in the mixed one
            const std::vector<ChangeFigures>& figures = judged[source];
            const int column = quiet ? 2 : source;
            const auto toldReal = [](const ChangeFigures& f) { return f.real && !f.learning; };
            if (a.kind == Kind::Unchanged) {
                for (int j = 0; j < 4; ++j) {
                    const ChangeFigures& f = figures[JudgedTests[j] - 1];
                    tally.unchangedToldReal[j][column].count(toldReal(f));
                    tally.unchangedBeyond[j][column].count(f.real);
                }
            } else if (a.kind == Kind::Step) {
                const ChangeFigures& f = figures[StepAfterTest]; // test 7
                const int index = int(a.stepTes) + 3;
                tally.stepToldReal[index][source].count(toldReal(f));
                tally.stepBeyond[index][source].count(f.real);
            } else {
                for (int n = 6; n <= TestsPerAthlete; ++n) {
                    const double shift = (a.trueMean(n - 1) + a.trueMean(n - 2) + a.trueMean(n - 3) -
                                          a.trueMean(n - 4) - a.trueMean(n - 5) - a.trueMean(n - 6)) /
                                         3;
                    if (shift < -TrueTypicalError) {
                        tally.learningSettled[source].count(figures[n - 1].settled);
                        tally.learningSettledAt[n - 6][source].count(figures[n - 1].settled);
                    }
                }
            }
        }
    }
}

QString row(const QString& label, const Both& both, const QString& goal = QString()) {
    const auto cell = [](const Share& share) {
        return share.cases == 0 ? QStringLiteral("-") : share.percent() + QStringLiteral(" %");
    };
    return QStringLiteral("%1 %2 %3 %4   %5\n")
        .arg(label, -40)
        .arg(cell(both[0]), 10)
        .arg(cell(both[1]), 10)
        .arg(cell(both[2]), 10)
        .arg(goal);
}

int changeCalibration(const QStringList& args) {
    int clinics = 2000;
    quint64 seed = 1;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--clinics") && i + 1 < args.size() && args[i + 1].toInt() > 0)
            clinics = args[++i].toInt();
        else if (args[i] == QLatin1String("--seed") && i + 1 < args.size())
            seed = args[++i].toULongLong();
        else {
            standardError() << "usage: kez-bench change-calibration [--clinics N] [--seed S]\n";
            return 2;
        }
    }
    QElapsedTimer timer;
    timer.start();
    std::mt19937_64 random(seed);
    Tally tally;
    for (int c = 0; c < clinics; ++c) {
        judgeClinic(random, tally, false);
        judgeClinic(random, tally, true);
    }

    QTextStream& out = standardOutput();
    out << QStringLiteral(
               "%1 mixed clinics of 42 athletes (12 unchanged, 6 learning with learn=%2, 24 "
               "stepping after test %3) and as many quiet clinics of 42 unchanged athletes, %4 tests "
               "each; a test is %5 strikes of SD %6 ms, so one typical error (TE) is %7 ms; seed "
               "%8\n")
               .arg(clinics)
               .arg(LearnMs)
               .arg(StepAfterTest)
               .arg(TestsPerAthlete)
               .arg(StrikesPerTest)
               .arg(StrikeSdMs)
               .arg(TrueTypicalError, 0, 'f', 2)
               .arg(seed);
    out << QStringLiteral(
               "The clinic's TE after the last round: %1 ms in a mixed clinic, %2 ms in a quiet one "
               "(mean over the clinics)\n\n")
               .arg(tally.finalTypicalErrorSum[0] / tally.clinics[0], 0, 'f', 2)
               .arg(tally.finalTypicalErrorSum[1] / tally.clinics[1], 0, 'f', 2);
    out << QStringLiteral("%1 %2 %3 %4   %5\n")
               .arg("", -40)
               .arg("mixed:", 10)
               .arg("mixed:", 10)
               .arg("quiet:", 10)
               .arg("");
    out << QStringLiteral("%1 %2 %3 %4   %5\n")
               .arg("", -40)
               .arg("clinic TE", 10)
               .arg("own TE", 10)
               .arg("clinic TE", 10)
               .arg("goal");
    out << "Unchanged athletes told \"real change\"\n";
    for (int j = 0; j < 4; ++j)
        out << row(QStringLiteral("  at test %1").arg(JudgedTests[j]), tally.unchangedToldReal[j],
                   QStringLiteral("3-6 %"));
    out << "Unchanged athletes beyond the threshold (real or possibly learning)\n";
    for (int j = 0; j < 4; ++j)
        out << row(QStringLiteral("  at test %1").arg(JudgedTests[j]), tally.unchangedBeyond[j]);
    out << "Steps found at the first test after them (told \"real change\")\n";
    for (const int step : {-3, -2, -1, 1, 2, 3})
        out << row(QStringLiteral("  %1 %2 TE").arg(step < 0 ? "faster by" : "slower by").arg(std::abs(step)),
                   tally.stepToldReal[step + 3],
                   std::abs(step) == 3 ? QStringLiteral(">= 50 % (clinic TE)") : QString());
    out << "Steps beyond the threshold at that test (real or possibly learning)\n";
    for (const int step : {-3, -2, -1, 1, 2, 3})
        out << row(QStringLiteral("  %1 %2 TE").arg(step < 0 ? "faster by" : "slower by").arg(std::abs(step)),
                   tally.stepBeyond[step + 3]);
    out << "Learning athletes called settled while their last three tests are truly more than one TE\n"
           "faster than the three before\n";
    out << row(QStringLiteral("  all such tests"), tally.learningSettled, QStringLiteral("<= 10 %"));
    for (int n = 6; n <= TestsPerAthlete; ++n) {
        if (tally.learningSettledAt[n - 6][0].cases > 0)
            out << row(QStringLiteral("  at test %1").arg(n), tally.learningSettledAt[n - 6]);
    }
    out << QStringLiteral("\n(%1 s)\n").arg(timer.nsecsElapsed() / 1e9, 0, 'f', 1);
    out.flush();
    return 0;
}

} // namespace change_calibration

KEZ_SUBCOMMAND("change-calibration",
               "how often the change figures call a change real on simulated clinics: false alarms, steps "
               "found, learning called settled",
               change_calibration::changeCalibration);
