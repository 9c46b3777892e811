/*
 * Turns the change figures, exclusion reasons and clinic norms into display lines. roundedMs and
 * roundedPercent round a value and pass it, with its digits, to signedText, which decides the
 * sign. changeTexts and normTexts then build the finished lines from the figure structs and leave
 * a field empty when its figure is absent. Every sentence is looked up under the "kez::RealChange"
 * context, so its translations must be filed under that name.
 */
#include "insights/change_texts.h"

#include <QCoreApplication>
#include <QStringList>
#include <cmath>

namespace kez {

namespace {

// The sign is decided from the rounded value, not the raw one, so it always matches the digits
// shown. Negative digits already carry their minus, and only a positive value gets a '+', and only
// when asked.
QString signedText(double rounded, const QString& digits, bool withSign) {
    // A value that rounds to zero is shown without a sign ("-0" says nothing).
    if (rounded == 0)
        return digits.startsWith(QLatin1Char('-')) ? digits.mid(1) : digits;
    return withSign && rounded > 0 ? QLatin1Char('+') + digits : digits;
}

} // namespace

QString roundedMs(double ms, bool withSign) {
    // std::round goes half away from zero, so 2.5 gives 3 and -2.5 gives -3. Converting to qint64
    // prints a whole number in full, where QString::number on a double would switch to exponent
    // form past six digits.
    const double rounded = std::round(ms);
    return signedText(rounded, QString::number(qint64(rounded)), withSign);
}

QString roundedPercent(double percent, bool withSign) {
    // For one decimal, -10.94 becomes -109.4, rounds to -109 and prints as "-10.9".
    const double rounded = std::round(percent * 10) / 10;
    return signedText(rounded, QString::number(rounded, 'f', 1), withSign);
}

QString changeInWords(double changeMs, const std::optional<double>& changePercent) {
    // Only the magnitude is rounded here. The direction comes from the sign of changeMs and the
    // percent keeps its own sign: -45.3 ms and -10.94 % give "faster by 45 ms (-10.9 %)".
    const QString ms = roundedMs(std::abs(changeMs));
    const QString percent = changePercent ? roundedPercent(*changePercent, true) : QString();
    // The words follow the rounded figure: a change under half a millisecond is none.
    if (ms == QLatin1String("0"))
        return QCoreApplication::translate("kez::RealChange", "no change (0 ms)");
    // This is reached only when the magnitude rounds to at least 1, so a negative changeMs here is
    // at most -0.5.
    if (changeMs < 0)
        return percent.isEmpty() ? QCoreApplication::translate("kez::RealChange", "faster by %1 ms").arg(ms)
                                 : QCoreApplication::translate("kez::RealChange", "faster by %1 ms (%2 %)")
                                       .arg(ms, percent);
    return percent.isEmpty()
               ? QCoreApplication::translate("kez::RealChange", "slower by %1 ms").arg(ms)
               : QCoreApplication::translate("kez::RealChange", "slower by %1 ms (%2 %)").arg(ms, percent);
}

ChangeTexts changeTexts(const ChangeFigures& f) {
    ChangeTexts texts;
    texts.settling = f.settled
                         ? QCoreApplication::translate("kez::RealChange", "The baseline has settled")
                         : QCoreApplication::translate("kez::RealChange", "The baseline is still moving");
    // Without enough tests, only verdict, summary and settling are filled; change, baseline, band
    // and noise stay empty.
    if (!f.enoughTests()) {
        texts.verdict =
            QCoreApplication::translate("kez::RealChange", "not enough tests (%1)").arg(f.seriesTests);
        texts.summary = texts.verdict;
        return texts;
    }
    // Past the check, changeMs, baselineMs, thresholdMs, typicalErrorMs and degreesOfFreedom are
    // dereferenced without a test, so enoughTests() must imply that all of them are set.
    const QString words = changeInWords(*f.changeMs, f.changePercent);
    texts.change =
        QCoreApplication::translate("kez::RealChange", "Change against the baseline: %1").arg(words);
    // learning is tested before real, so a change flagged as both reads as possibly still
    // learning.
    texts.verdict = f.learning
                        ? QCoreApplication::translate("kez::RealChange", "faster, possibly still learning")
                    : f.real ? QCoreApplication::translate("kez::RealChange", "real change")
                             : QCoreApplication::translate("kez::RealChange", "within normal variation");
    texts.summary = QCoreApplication::translate("kez::RealChange", "Change against the baseline: %1: %2")
                        .arg(words, texts.verdict);
    QStringList ids;
    for (const qint64 id : f.baselineTestIds)
        ids << QString::number(id);
    texts.baseline = QCoreApplication::translate("kez::RealChange", "Baseline: %1 ms (mean of tests %2)")
                         .arg(roundedMs(*f.baselineMs), ids.join(QStringLiteral(", ")));
    // Each end is rounded on its own. A baseline of 412.4 and a threshold of 32.8 give 379.6 and
    // 445.2, shown as 380 to 445, not the 379 to 445 that the rounded 412 and 33 would suggest.
    texts.band =
        QCoreApplication::translate("kez::RealChange", "Normal variation: %1 to %2 ms")
            .arg(roundedMs(*f.baselineMs - *f.thresholdMs), roundedMs(*f.baselineMs + *f.thresholdMs));
    // The chained arg() calls fill %1 and then %2. The clinic source counts pairs of tests, and
    // the client source counts the client's own series tests.
    const QString source =
        f.typicalErrorSource == TypicalErrorSource::Clinic
            ? QCoreApplication::translate("kez::RealChange", "from %1 pairs of this clinic's tests (df %2)")
                  .arg(f.typicalErrorPairs)
                  .arg(*f.degreesOfFreedom)
            : QCoreApplication::translate("kez::RealChange", "from this client's %1 tests (df %2)")
                  .arg(f.seriesTests)
                  .arg(*f.degreesOfFreedom);
    texts.noise =
        QCoreApplication::translate("kez::RealChange", "Typical error: %1 ms %2; smallest real change: %3 ms")
            .arg(roundedMs(*f.typicalErrorMs), source, roundedMs(*f.thresholdMs));
    return texts;
}

QString seriesExclusionText(SeriesExclusion exclusion) {
    switch (exclusion) {
    case SeriesExclusion::None:
        break;
    case SeriesExclusion::ProtocolChanged:
        return QCoreApplication::translate("kez::RealChange",
                                           "Not in a series: the protocol was changed on the bench");
    case SeriesExclusion::ProgramTest:
        return QCoreApplication::translate("kez::RealChange", "Not in a series: a test of a testing program");
    case SeriesExclusion::NoReactionTime:
        return QCoreApplication::translate("kez::RealChange", "Not in a series: the test has no RT Ave");
    }
    // SeriesExclusion::None, like any value outside the listed cases, ends here with an empty
    // string.
    return {};
}

NormTexts normTexts(const ClinicNorms& norms, const std::optional<double>& rtAve,
                    const std::optional<ClientStanding>& client) {
    NormTexts texts;
    const QString tooFew =
        QCoreApplication::translate("kez::RealChange", "too few clients for norms (%1)").arg(norms.clients());
    // With too few clients, the single-test line repeats the count, and only when a test is
    // compared.
    if (!norms.enoughClients()) {
        texts.percentiles = tooFew;
        if (rtAve)
            texts.testAlone = tooFew;
    } else {
        QStringList values;
        // NormPercentiles holds five entries, which fill P10 to P90 from values[0] to values[4].
        // percentile() returns a value here because enoughClients() held.
        for (const double p : NormPercentiles)
            values << roundedMs(*norms.percentile(p));
        texts.percentiles =
            QCoreApplication::translate(
                "kez::RealChange",
                "Clinic norms (n = %1): P10 %2 ms, P25 %3 ms, P50 %4 ms, P75 %5 ms, P90 %6 ms")
                .arg(QString::number(norms.clients()), values[0], values[1], values[2], values[3], values[4]);
        if (rtAve)
            texts.testAlone =
                QCoreApplication::translate(
                    "kez::RealChange", "This test alone: faster than %1 % of the clinic's clients (n = %2)")
                    .arg(roundedPercent(*norms.fasterThanPercent(*rtAve)), QString::number(norms.clients()));
    }
    // The client's line does not depend on the clinic-wide count. Its fasterThanPercent is absent
    // when fewer than MinimumNormClients other clients remain, and then the count line is shown
    // instead.
    if (client) {
        texts.fasterThan =
            client->fasterThanPercent
                ? QCoreApplication::translate(
                      "kez::RealChange", "Faster than %1 % of the clinic's %2 other clients (this client's "
                                         "median %3 ms over %4 tests)")
                      .arg(roundedPercent(*client->fasterThanPercent), QString::number(client->otherClients),
                           roundedMs(client->medianMs), QString::number(client->tests))
                : QCoreApplication::translate("kez::RealChange", "too few other clients to compare with (%1)")
                      .arg(client->otherClients);
    }
    return texts;
}

} // namespace kez
