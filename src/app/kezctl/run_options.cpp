/*
 * Turns the arguments of kezctl run into a RunOptions and checks each value against its range
 * before anything is opened. parseRunOptions reads the list with CommandLine::read under runRules,
 * then walks the given options. Plain integers go through setInt, colour values through
 * setColourValue and ids through wholeNumber. The first bad value writes its reason to *error and
 * ends the parse with an empty result. parseAthleteProfile reuses the athlete parser for callers
 * that take only a drawn athlete, and clientLoadFailure words a failed client load.
 */
#include "run_options.h"

#include "command_line.h"
#include "sim/athlete_options.h"

namespace kez {

namespace {

// Trims before converting, so ' 42 ' gives 42. An empty or fractional text, or one outside qint64,
// gives no value because toLongLong reports failure.
std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The range lo..hi is inclusive and is checked on the qint64 before narrowing to int, so a text
// such as 5000000000 is refused rather than wrapped. On failure target is left untouched, and
// *error names the option, the range and the text as given.
bool setInt(std::optional<int>& target, const QString& name, const QString& value, int lo, int hi,
            QString* error) {
    const auto number = wholeNumber(value);
    if (!number || *number < lo || *number > hi) {
        *error = QStringLiteral("%1 takes a whole number from %2 to %3, not '%4'")
                     .arg(name)
                     .arg(lo)
                     .arg(hi)
                     .arg(value);
        return false;
    }
    target = static_cast<int>(*number);
    return true;
}

bool setColourValue(std::optional<qint64>& target, const QString& name, const QString& value,
                    QString* error) {
    const auto number = wholeNumber(value);
    // Anything from the 32-bit signed minimum up to 0xFFFFFF passes, so a positive value above
    // three bytes is refused. For example red 255, green 128 and blue 0 give 0*65536 + 128*256 +
    // 255 = 33023.
    if (!number || *number < -2147483648LL || *number > 0xFFFFFF) {
        *error = QStringLiteral("%1 takes a colour value (blue*65536 + green*256 + red), not '%2'")
                     .arg(name, value);
        return false;
    }
    target = *number;
    return true;
}

const CommandLineRules& runRules() {
    // Built once on first use and shared by every later call; parseRunOptions reads values only
    // for the names listed here.
    static const CommandLineRules rules{
        {CommandOption::value("--protocol"),     CommandOption::value("--client"),
         CommandOption::value("--admin"),        CommandOption::text("--comment"),
         CommandOption::value("--mode"),         CommandOption::value("--interval"),
         CommandOption::value("--random-min"),   CommandOption::value("--random-max"),
         CommandOption::value("--go-colour"),    CommandOption::value("--nogo-colour"),
         CommandOption::value("--go-custom1"),   CommandOption::value("--go-custom2"),
         CommandOption::value("--nogo-custom1"), CommandOption::value("--nogo-custom2"),
         CommandOption::value("--intensity"),    CommandOption::value("--adjacency"),
         CommandOption::value("--athlete"),      CommandOption::value("--scan"),
         CommandOption::value("--panel"),        CommandOption::value("--root"),
         CommandOption::flag("--no-save"),       CommandOption::flag("--virtual-time"),
         CommandOption::flag("--json")}};
    return rules;
}

} // namespace

std::optional<RunOptions> parseRunOptions(const QStringList& args, QString* error) {
    RunOptions options;
    RunOverrides& o = options.overrides;
    const CommandLine line = CommandLine::read(args, runRules());
    // Help wins over everything else. The returned options carry only help, with no ids or values
    // checked, so a caller must test help before using the rest.
    if (line.help) {
        options.help = true;
        return options;
    }
    if (!line.error.isEmpty()) {
        *error = line.error;
        return std::nullopt;
    }
    // The three flags are read here and have no branch in the loop below, where they fall through
    // with ok still true; save stays true unless --no-save is given.
    options.save = !line.has(QStringLiteral("--no-save"));
    options.virtualTime = line.has(QStringLiteral("--virtual-time"));
    options.json = line.has(QStringLiteral("--json"));
    for (const QString& name : line.given()) {
        const QString value = line.value(name);
        bool ok = true;
        if (name == QLatin1String("--protocol") || name == QLatin1String("--client") ||
            name == QLatin1String("--admin")) {
            const auto id = wholeNumber(value);
            if (!id || *id < 1) {
                *error = QStringLiteral("%1 takes an id (a whole number above 0), not '%2'").arg(name, value);
                return std::nullopt;
            }
            // The id is kept as its canonical decimal text, so '007' becomes '7' and ' 12 '
            // becomes '12'.
            const QString text = QString::number(*id);
            if (name == QLatin1String("--protocol"))
                options.protocolId = text;
            else if (name == QLatin1String("--client"))
                options.clientId = text;
            else
                options.adminId = text;
        } else if (name == QLatin1String("--comment")) {
            options.comment = value;
        } else if (name == QLatin1String("--root")) {
            options.root = value;
        } else if (name == QLatin1String("--mode")) {
            ok = setInt(o.mode, name, value, 0, 7, error);
        } else if (name == QLatin1String("--interval")) {
            ok = setInt(o.interval, name, value, 100, 9990, error);
        } else if (name == QLatin1String("--random-min")) {
            ok = setInt(o.randomMin, name, value, 100, 9990, error);
        } else if (name == QLatin1String("--random-max")) {
            ok = setInt(o.randomMax, name, value, 100, 9990, error);
        } else if (name == QLatin1String("--go-colour")) {
            ok = setInt(o.goColour, name, value, 0, 4, error);
        } else if (name == QLatin1String("--nogo-colour")) {
            ok = setInt(o.noGoColour, name, value, 0, 4, error);
        } else if (name == QLatin1String("--go-custom1")) {
            ok = setColourValue(o.goCustom1, name, value, error);
        } else if (name == QLatin1String("--go-custom2")) {
            ok = setColourValue(o.goCustom2, name, value, error);
        } else if (name == QLatin1String("--nogo-custom1")) {
            ok = setColourValue(o.noGoCustom1, name, value, error);
        } else if (name == QLatin1String("--nogo-custom2")) {
            ok = setColourValue(o.noGoCustom2, name, value, error);
        } else if (name == QLatin1String("--intensity")) {
            ok = setInt(o.intensity, name, value, 1, 10, error);
        } else if (name == QLatin1String("--adjacency")) {
            // DX,DY must split into exactly two parts, each a whole number from -2 to 2. '1,-2'
            // gives the pair (1,-2), while '1' or '1,2,3' fails because a wrong part count leaves
            // both values empty.
            const QStringList parts = value.split(QLatin1Char(','));
            const auto dx = parts.size() == 2 ? wholeNumber(parts[0]) : std::nullopt;
            const auto dy = parts.size() == 2 ? wholeNumber(parts[1]) : std::nullopt;
            const auto inRange = [](const std::optional<qint64>& v) { return v && *v >= -2 && *v <= 2; };
            if (!inRange(dx) || !inRange(dy)) {
                *error =
                    QStringLiteral("--adjacency takes DX,DY with each from -2 to 2, not '%1'").arg(value);
                return std::nullopt;
            }
            // Both values passed inRange just above, so dereferencing them here cannot meet an
            // empty optional.
            o.adjacency = std::make_pair(static_cast<int>(*dx), static_cast<int>(*dy));
        } else if (name == QLatin1String("--athlete")) {
            QString why;
            // Profile, script and learnMs are all copied from the parsed result, whichever of a
            // drawn athlete or a script it describes.
            const std::optional<AthleteOptions> athlete = parseAthleteOptions(value, &why);
            if (!athlete) {
                *error = QStringLiteral("--athlete: ") + why;
                return std::nullopt;
            }
            options.profile = athlete->profile;
            options.script = athlete->script;
            options.learnMs = athlete->learnMs;
        } else if (name == QLatin1String("--scan")) {
            std::optional<int> scan;
            ok = setInt(scan, name, value, 1, 1000, error);
            options.scanResolution = scan;
        } else if (name == QLatin1String("--panel")) {
            // Only the exact texts '80' and '32' pass, so ' 80' or '080' is refused, unlike the
            // trimmed whole numbers elsewhere; without --panel, panelLights keeps its default of
            // 80.
            if (value != QLatin1String("80") && value != QLatin1String("32")) {
                *error = QStringLiteral("--panel takes 80 or 32, not '%1'").arg(value);
                return std::nullopt;
            }
            options.panelLights = value.toInt();
        }
        if (!ok)
            return std::nullopt;
    }
    // The required ids are checked after the loop, so a bad value given earlier is reported before
    // a missing id.
    if (options.protocolId.isEmpty() || options.clientId.isEmpty()) {
        *error = QStringLiteral("--protocol ID and --client ID are both required");
        return std::nullopt;
    }
    return options;
}

} // namespace kez

namespace kez {

// Runs the same parser as --athlete in kezctl run, then narrows its result: a script or a learn=
// value is refused, so any result returned is a drawn profile.
std::optional<AthleteProfile> parseAthleteProfile(const QString& value, QString* error) {
    QString why;
    const std::optional<AthleteOptions> athlete = parseAthleteOptions(value, &why);
    if (!athlete) {
        *error = QStringLiteral("--athlete: ") + why;
        return std::nullopt;
    }
    if (athlete->script) {
        *error = QStringLiteral("--athlete takes a drawn athlete here (rt=MEAN,sd=...), not a script");
        return std::nullopt;
    }
    if (athlete->learnMs) {
        // Learning counts the client's stored tests of the protocol, which a program's runs
        // (several protocols in one sitting) do not have one of.
        *error = QStringLiteral("--athlete: learn= is taken by kezctl run only");
        return std::nullopt;
    }
    return athlete->profile;
}

// An empty database error means the lookup worked and found no such client. Otherwise the database
// text is flattened with simplified() so the message stays on one line.
QString clientLoadFailure(const QString& clientId, const QString& databaseError) {
    if (databaseError.isEmpty())
        return QStringLiteral("there is no client with id %1.").arg(clientId);
    return QStringLiteral("client %1 could not be read from the database: %2 Check that the database "
                          "(or its server) is reachable and try again.")
        .arg(clientId, databaseError.simplified());
}

} // namespace kez
