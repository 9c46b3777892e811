/*
 * Turns the virtual athlete option text into AthleteOptions: either a whole script after
 * "script=", or comma-separated key=value pairs that fill the profile and the learning term. Each
 * refusal writes a message to *error and returns nullopt. learnedReactionMeanMs then lets the
 * learning term fade as more tests are stored.
 */
#include "athlete_options.h"

#include <cmath>

namespace kez {

namespace {

// Reaction times beyond a minute are no athlete's; larger numbers only overflow the timing.
constexpr double MaxAthleteMs = 60000.0;

bool isOneOf(const QString& key, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (key == QLatin1String(name))
            return true;
    return false;
}

} // namespace

std::optional<AthleteOptions> parseAthleteOptions(const QString& text, QString* error) {
    AthleteOptions options;
    // The prefix is case-sensitive and must open the text, and everything after it goes to the
    // script parser.
    if (text.startsWith(QLatin1String("script="))) {
        QString scriptError;
        const auto script = VirtualAthlete::parseScript(text.mid(7), &scriptError);
        if (!script) {
            *error = QStringLiteral("script: %1").arg(scriptError);
            return std::nullopt;
        }
        options.script = *script;
        return options;
    }
    // A bare number is the mean reaction time, as the trainer's option has always taken it.
    const bool bareNumber = !text.contains(QLatin1Char('=')) && !text.contains(QLatin1Char(','));
    const QString pairs = bareNumber ? QStringLiteral("rt=") + text : text;
    AthleteProfile& profile = options.profile;
    // Empty parts are skipped, so "rt=400,,sd=50" is accepted. A key given twice keeps its last
    // value, and keys are case-sensitive.
    for (const QString& pair : pairs.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString key = pair.left(eq).trimmed();
        const QString value = pair.mid(eq + 1).trimmed();
        if (eq > 0 && !isOneOf(key, {"rt", "sd", "miss", "nogo", "wrong", "seed", "left", "right", "upper",
                                     "lower", "learn"})) {
            *error = QStringLiteral("unknown key '%1' (rt, sd, miss, nogo, wrong, seed, left, right, upper, "
                                    "lower, learn, or script=...)")
                         .arg(key);
            return std::nullopt;
        }
        // A pair without '=' (eq -1) or starting with '=' (eq 0) skips the key check and fails
        // here. The seed is parsed as an unsigned whole number, so "-1" and "1.5" fail. It is not
        // range-checked as a double.
        bool ok = eq > 0;
        // The seed is a whole number as it stands: a negative or too large one has no value.
        const std::uint64_t seed = ok && key == QLatin1String("seed") ? value.toULongLong(&ok) : 0;
        const double number = ok && key != QLatin1String("seed") ? value.toDouble(&ok) : 0.0;
        // NaN fails every comparison, so each range is written as what is accepted.
        if (ok && isOneOf(key, {"miss", "nogo", "wrong"}) && !(number >= 0.0 && number <= 1.0))
            ok = false;
        if (ok && isOneOf(key, {"rt", "sd", "learn", "left", "right", "upper", "lower"}) &&
            !(number >= 0.0 && number <= MaxAthleteMs))
            ok = false;
        if (!ok) {
            *error =
                QStringLiteral("'%1' is not key=value with a valid number "
                               "(rt, sd, learn, left, right, upper, lower 0..60000 ms; miss, nogo, wrong "
                               "0..1; seed 0..18446744073709551615)")
                    .arg(bareNumber ? text : pair);
            return std::nullopt;
        }
        // The slowdown keys round to the nearest millisecond, with halves away from zero, so
        // left=12.5 becomes 13.
        if (key == QLatin1String("rt"))
            profile.reactionMeanMs = number;
        else if (key == QLatin1String("sd"))
            profile.reactionSdMs = number;
        else if (key == QLatin1String("miss"))
            profile.missProbability = number;
        else if (key == QLatin1String("nogo"))
            profile.noGoStrikeProbability = number;
        else if (key == QLatin1String("wrong"))
            profile.wrongLightProbability = number;
        else if (key == QLatin1String("seed"))
            profile.seed = seed;
        else if (key == QLatin1String("left"))
            profile.slowdown.leftMs = int(std::lround(number));
        else if (key == QLatin1String("right"))
            profile.slowdown.rightMs = int(std::lround(number));
        else if (key == QLatin1String("upper"))
            profile.slowdown.upperMs = int(std::lround(number));
        else if (key == QLatin1String("lower"))
            profile.slowdown.lowerMs = int(std::lround(number));
        else
            options.learnMs = number;
    }
    return options;
}

// The extra time shrinks by 0.7 per stored test. With rt 400 and learn 100, no tests give 500 and
// two tests give 449; the result tends to 400.
double learnedReactionMeanMs(double reactionMeanMs, double learnMs, qint64 testsStored) {
    return reactionMeanMs + learnMs * std::pow(0.7, double(testsStored));
}

} // namespace kez
