/*
 * Turns measured timing rounds into a verdict, advice and a JSON report. runTimingCheck runs four
 * rounds through runTimingRound: quiet and busy, each with a sleeping and an awake wait. It
 * condenses each round's samples with figuresOf, merges the thread priorities with keepWeakest and
 * keeps one idle-state outcome, then calls judgeTiming and verdictSentence on the finished report.
 * judgeTiming looks only at the awake rounds and tests them against two tiers of bounds through
 * within; toJson writes the report out using the names verdictName and routeName give.
 */
#include "timing_check.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <algorithm>

namespace kez {

namespace {

// The check's own test: short steps give many samples in ten seconds; the athlete strikes
// 40..62 ms after each light and lets go before the next one.
constexpr int CheckIntervalMs = 100;
constexpr int CheckReactionMs = 40;

// Exact: what the program promises (a light lit to its interval within half a millisecond,
// a strike timed within one poll period).
constexpr double ExactPacingP99Ms = 0.5;
constexpr double ExactPacingMaxMs = 2.0;
constexpr double ExactStrikeSlackMs = 1.0;
// Usable: a few milliseconds, below what a person's reaction times vary by.
constexpr double UsablePacingP99Ms = 2.0;
constexpr double UsablePacingMaxMs = 10.0;
constexpr double UsableStrikeSlackMs = 3.0;

// A round passes a tier when pacing p99 and max stay under its bounds and strike p99 stays within
// the poll period plus the slack; with scanMs 1, exact allows strikes up to 2 ms p99 and usable up
// to 4 ms. Strike max is not looked at.
bool within(const TimingCheckRound& round, int scanMs, double pacingP99, double pacingMax,
            double strikeSlack) {
    return round.pacingMs.p99 <= pacingP99 && round.pacingMs.max <= pacingMax &&
           round.strikeMs.p99 <= scanMs + strikeSlack;
}

QJsonObject figuresJson(const TimingFigures& figures) {
    return {{QStringLiteral("median"), figures.median},
            {QStringLiteral("p99"), figures.p99},
            {QStringLiteral("max"), figures.max}};
}

} // namespace

QString verdictName(TimingVerdict verdict) {
    switch (verdict) {
    case TimingVerdict::Exact:
        return QStringLiteral("exact");
    case TimingVerdict::Usable:
        return QStringLiteral("usable");
    case TimingVerdict::Unreliable:
        break;
    }
    // Reached for Unreliable and also for any value outside the enum.
    return QStringLiteral("unreliable");
}

TimingVerdict judgeTiming(const TimingCheckReport& report) {
    if (report.rounds.empty())
        return TimingVerdict::Unreliable;
    // exact starts true and can only be cleared; an awake round outside the usable tier ends the
    // judgement at once.
    bool exact = true;
    // Stays false when every round is sleep-only, which then gives Unreliable rather than Exact.
    bool judged = false;
    for (const TimingCheckRound& round : report.rounds) {
        // The sleep-only rounds are there for comparison: the trainer waits awake in a test.
        if (!round.awakeWait)
            continue;
        judged = true;
        // A round that did not finish or measured nothing proves nothing.
        if (!round.finished || round.paced == 0 || round.struck == 0)
            return TimingVerdict::Unreliable;
        if (!within(round, report.scanMs, UsablePacingP99Ms, UsablePacingMaxMs, UsableStrikeSlackMs))
            return TimingVerdict::Unreliable;
        // Every judged round must meet the exact tier for an Exact verdict; one round that is only
        // usable makes the whole check Usable.
        exact = exact && within(round, report.scanMs, ExactPacingP99Ms, ExactPacingMaxMs, ExactStrikeSlackMs);
    }
    if (!judged)
        return TimingVerdict::Unreliable;
    return exact ? TimingVerdict::Exact : TimingVerdict::Usable;
}

QString realtimeHelpChapter() {
    return QCoreApplication::translate("kez::TimingCheck", "Real-time priority");
}

QString verdictSentence(TimingVerdict verdict, const std::optional<PriorityOutcome>& priority) {
    // No outcome means the timer threads never started: they had no real-time priority either.
    const bool withoutRealtime = !priority || !priority->realtime();
    // Filled into %1 of the translated texts, so the advice names the manual chapter in the
    // interface's language.
    const QString chapter = realtimeHelpChapter();
    switch (verdict) {
    case TimingVerdict::Exact:
    case TimingVerdict::Usable: {
        QString sentence =
            verdict == TimingVerdict::Exact
                ? QCoreApplication::translate(
                      "kez::TimingCheck",
                      "Timing is exact: lights keep their interval and strikes are timed within the "
                      "poll period, also with the machine busy.")
                : QCoreApplication::translate(
                      "kez::TimingCheck",
                      "Timing is usable but not exact: with the machine busy, lights or strike times "
                      "were off by up to a few milliseconds.");
        if (withoutRealtime)
            // A sentence of its own, appended.
            sentence += QCoreApplication::translate(
                            "kez::TimingCheck",
                            " The timer threads ran without real-time priority: see \"%1\" in the user "
                            "manual (or man kez, REAL-TIME PRIORITY).")
                            .arg(chapter);
        return sentence;
    }
    case TimingVerdict::Unreliable:
        break;
    }
    // Unreliable: the operator is told what to do about it, step by step. Priority is the usual
    // cause; where the timers had it already, only the load on the machine is left to remove.
    if (withoutRealtime)
        return QCoreApplication::translate(
                   "kez::TimingCheck",
                   "Timing is not reliable on this machine as it runs now: lights or strike times were late "
                   "by more than a few milliseconds. Do not compare reaction times measured here with other "
                   "benches.\nWhat to do:\n"
                   "1. Close other programs (video, updates, backups).\n"
                   "2. Give the trainer real-time priority: install the rtkit package (sudo apt install "
                   "rtkit), or add your user to the kez-realtime group (sudo usermod -aG kez-realtime "
                   "USER; \"%1\" in the user manual, or man kez, REAL-TIME PRIORITY); then log out and in.\n"
                   "3. Run the check again.")
            .arg(chapter);
    return QCoreApplication::translate(
        "kez::TimingCheck",
        "Timing is not reliable on this machine as it runs now: lights or strike times were late by more "
        "than a few milliseconds, although the timers ran at real-time priority. Do not compare reaction "
        "times measured here with other benches.\nWhat to do: close other programs (video, updates, "
        "backups), then run the check again.");
}

QJsonObject toJson(const TimingCheckReport& report) {
    // Used when no round reported a priority: the object keeps the same four keys, with realtime
    // false and priority 0.
    QJsonObject priority{{QStringLiteral("realtime"), false},
                         {QStringLiteral("route"), routeName(RealtimeRoute::None)},
                         {QStringLiteral("priority"), 0},
                         {QStringLiteral("detail"), QStringLiteral("the timer threads did not start")}};
    if (report.priority)
        priority = {{QStringLiteral("realtime"), report.priority->realtime()},
                    {QStringLiteral("route"), routeName(report.priority->route)},
                    {QStringLiteral("priority"), report.priority->priority},
                    {QStringLiteral("detail"), report.priority->detail}};
    QJsonArray rounds;
    // One object per round, in the order the rounds ran; lateWakes is cast to qint64 so QJsonValue
    // takes it as a 64-bit integer.
    for (const TimingCheckRound& round : report.rounds)
        rounds.append(QJsonObject{
            {QStringLiteral("load"), round.busy ? QStringLiteral("busy") : QStringLiteral("idle")},
            {QStringLiteral("wait"), round.awakeWait ? QStringLiteral("awake") : QStringLiteral("sleep")},
            {QStringLiteral("timerCpuMsPerS"), round.timerCpuMsPerS},
            {QStringLiteral("lateWakes"), static_cast<qint64>(round.lateWakes)},
            {QStringLiteral("awakeMarginMs"), round.awakeMarginMs},
            {QStringLiteral("finished"), round.finished},
            {QStringLiteral("paced"), round.paced},
            {QStringLiteral("struck"), round.struck},
            {QStringLiteral("pacingMs"), figuresJson(round.pacingMs)},
            {QStringLiteral("strikeMs"), figuresJson(round.strikeMs)}});
    // held is false both when the request failed and when none was made; detail tells the two
    // apart.
    const QJsonObject idleStateRequest{
        {QStringLiteral("held"), report.idleStateRequest && report.idleStateRequest->held},
        {QStringLiteral("detail"),
         report.idleStateRequest ? report.idleStateRequest->detail : QStringLiteral("no request was made")}};
    return {{QStringLiteral("scanResolutionMs"), report.scanMs},
            {QStringLiteral("priority"), priority},
            {QStringLiteral("idleStateRequest"), idleStateRequest},
            {QStringLiteral("rounds"), rounds},
            {QStringLiteral("verdict"), verdictName(report.verdict)},
            {QStringLiteral("verdictText"), report.verdictText}};
}

TimingCheckReport runTimingCheck(const TimingCheckOptions& options, TimerFactory& timers,
                                 const std::function<void(int, bool)>& roundStarting) {
    TimingCheckReport report;
    // A scan period below 1 ms is raised to 1, and this value is what both the rounds and the
    // strike bound use.
    report.scanMs = std::max(options.scanMs, 1);
    // A quarter of the check per round: seconds 10 gives 10000 / 4 / 100 = 25 steps of 100 ms
    // each; seconds 1 gives 2, raised to the floor of 5.
    const int steps = std::max(options.seconds * 1000 / 4 / CheckIntervalMs, 5);
    int index = 0;
    // Rounds run in the order quiet-sleep, quiet-awake, busy-sleep, busy-awake; the index passed
    // to roundStarting only counts up when a callback is given.
    for (bool busy : {false, true})
        for (bool awake : {false, true}) {
            if (roundStarting)
                roundStarting(index++, busy);
            TimingRoundOptions roundOptions;
            roundOptions.scanMs = report.scanMs;
            roundOptions.busy = busy;
            roundOptions.steps = steps;
            roundOptions.intervalMs = CheckIntervalMs;
            roundOptions.reactionMs = CheckReactionMs;
            roundOptions.awakeWait = awake;
            const TimingRound measured = runTimingRound(roundOptions, timers);
            TimingCheckRound round;
            round.busy = busy;
            round.awakeWait = awake;
            round.timerCpuMsPerS = measured.timerCpuMsPerS;
            round.lateWakes = measured.lateWakes;
            round.awakeMarginMs = measured.awakeMarginMs;
            // The first outcome is kept until a round reports one that did not hold; that one
            // replaces it, so the report shows a failed request whenever any round had one.
            if (measured.latency && (!report.idleStateRequest || !measured.latency->held))
                report.idleStateRequest = measured.latency;
            round.finished = measured.finished;
            // paced and struck count the samples, so judgeTiming can tell a round that measured
            // nothing from one with good figures.
            round.paced = static_cast<int>(measured.pacingMs.size());
            round.struck = static_cast<int>(measured.strikeMs.size());
            round.pacingMs = figuresOf(measured.pacingMs);
            round.strikeMs = figuresOf(measured.strikeMs);
            report.rounds.push_back(round);
            // Rounds without a priority outcome leave the report's as it was; if none report one,
            // it stays empty and the verdict text adds the real-time advice.
            if (measured.priority)
                keepWeakest(report.priority, *measured.priority);
        }
    // Judged only after all four rounds, because judgeTiming needs the awake rounds of both loads.
    report.verdict = judgeTiming(report);
    report.verdictText = verdictSentence(report.verdict, report.priority);
    return report;
}

} // namespace kez
