/*
 * Turns a TestStanding read by ChangeReader into the lines the windows and pages show.
 * progressChangeOf builds the progress report's statement and its band. standingLines builds the
 * visual analysis' lines. readProgressChange reads the standing from the database and passes it to
 * progressChangeOf.
 */
#include "reports/change_statement.h"

#include "insights/change_reader.h"

namespace kez {

ProgressChange progressChangeOf(const TestStanding& standing) {
    ProgressChange result;
    // A test that was not found yields no lines and no band.
    if (!standing.found)
        return result;
    if (!standing.change) {
        result.lines << standing.exclusionText;
        return result;
    }
    const ChangeFigures& figures = *standing.change;
    const ChangeTexts& texts = standing.changeTexts;
    result.lines << texts.summary;
    // The baseline tests are kept even when there are too few tests for the band.
    result.baselineTestIds = figures.baselineTestIds;
    if (!figures.enoughTests())
        return result;
    result.lines << texts.baseline << texts.band << texts.settling;
    // The band is set only when both the baseline and the threshold are known; otherwise the lines
    // stand without it.
    if (figures.baselineMs && figures.thresholdMs)
        result.band = ProgressBand{*figures.baselineMs, *figures.thresholdMs};
    return result;
}

QStringList standingLines(const TestStanding& standing) {
    QStringList lines;
    if (!standing.found)
        return lines;
    lines << (standing.change ? standing.changeTexts.summary : standing.exclusionText);
    if (!standing.normTexts.fasterThan.isEmpty())
        lines << standing.normTexts.fasterThan;
    return lines;
}

std::optional<ProgressChange> readProgressChange(QSqlDatabase db, qint64 testId,
                                                 const std::vector<qint64>& baselineTests, QString* error) {
    StandingOptions options;
    options.baselineTests = baselineTests;
    // The database handle is moved into a temporary reader, and any failure text goes to *error.
    const std::optional<TestStanding> standing = ChangeReader(std::move(db)).standing(testId, options, error);
    if (!standing)
        return std::nullopt;
    return progressChangeOf(*standing);
}

} // namespace kez
