#include "run_options.h"

#include <QHash>
#include <cmath>

namespace kez {

namespace {

// Reaction times beyond a minute are no athlete's; larger numbers only overflow the timing.
constexpr double MaxAthleteMs = 60000.0;

std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// "--name VALUE" or "--name=VALUE".
struct ArgumentReader {
    const QStringList& args;
    int index = 0;
    QString* error;

    bool atEnd() const { return index >= args.size(); }
    QString next() { return args[index++]; }
    std::optional<QString> valueFor(const QString& name, QString& arg) {
        const int eq = arg.indexOf(QLatin1Char('='));
        if (eq > 0) {
            const QString value = arg.mid(eq + 1);
            arg = arg.left(eq);
            return value;
        }
        if (atEnd()) {
            *error = QStringLiteral("%1 needs a value").arg(name);
            return std::nullopt;
        }
        return next();
    }
};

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
    if (!number || *number < -2147483648LL || *number > 0xFFFFFF) {
        *error = QStringLiteral("%1 takes a colour value (blue*65536 + green*256 + red), not '%2'")
                     .arg(name, value);
        return false;
    }
    target = *number;
    return true;
}

bool parseAthlete(const QString& value, RunOptions& options, QString* error) {
    if (value.startsWith(QLatin1String("script="))) {
        QString scriptError;
        const auto script = VirtualAthlete::parseScript(value.mid(7), &scriptError);
        if (!script) {
            *error = QStringLiteral("--athlete script: %1").arg(scriptError);
            return false;
        }
        options.script = *script;
        return true;
    }
    AthleteProfile& profile = options.profile;
    for (const QString& pair : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int eq = pair.indexOf(QLatin1Char('='));
        const QString key = pair.left(eq).trimmed();
        const QString text = pair.mid(eq + 1).trimmed();
        bool ok = eq > 0;
        // The seed is a whole number as it stands: a negative or too large one has no value.
        const std::uint64_t seed = ok && key == QLatin1String("seed") ? text.toULongLong(&ok) : 0;
        const double number = ok && key != QLatin1String("seed") ? text.toDouble(&ok) : 0.0;
        const bool probability =
            key == QLatin1String("miss") || key == QLatin1String("nogo") || key == QLatin1String("wrong");
        // NaN fails every comparison, so each range is written as what is accepted.
        if (ok && probability && !(number >= 0.0 && number <= 1.0))
            ok = false;
        const bool half = key == QLatin1String("left") || key == QLatin1String("right") ||
                          key == QLatin1String("upper") || key == QLatin1String("lower");
        if (ok &&
            (key == QLatin1String("rt") || key == QLatin1String("sd") || key == QLatin1String("learn") ||
             half) &&
            !(number >= 0.0 && number <= MaxAthleteMs))
            ok = false;
        if (!ok) {
            *error = QStringLiteral(
                         "--athlete: '%1' is not key=value with a valid number "
                         "(rt, sd, learn, left, right, upper, lower 0..60000 ms; miss, nogo, wrong 0..1; "
                         "seed 0..18446744073709551615)")
                         .arg(pair);
            return false;
        }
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
        else if (key == QLatin1String("learn"))
            options.learnMs = number;
        else {
            *error =
                QStringLiteral("--athlete: unknown key '%1' (rt, sd, miss, nogo, wrong, seed, left, right, "
                               "upper, lower, learn, or script=...)")
                    .arg(key);
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<RunOptions> parseRunOptions(const QStringList& args, QString* error) {
    RunOptions options;
    RunOverrides& o = options.overrides;
    ArgumentReader reader{args, 0, error};
    while (!reader.atEnd()) {
        QString arg = reader.next();
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.help = true;
            return options;
        }
        if (arg == QLatin1String("--no-save")) {
            options.save = false;
            continue;
        }
        if (arg == QLatin1String("--virtual-time")) {
            options.virtualTime = true;
            continue;
        }
        if (arg == QLatin1String("--json")) {
            options.json = true;
            continue;
        }
        if (!arg.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("unexpected argument '%1'").arg(arg);
            return std::nullopt;
        }
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        static const QStringList valued = {"--protocol",     "--client",       "--admin",      "--comment",
                                           "--mode",         "--interval",     "--random-min", "--random-max",
                                           "--go-colour",    "--nogo-colour",  "--go-custom1", "--go-custom2",
                                           "--nogo-custom1", "--nogo-custom2", "--intensity",  "--adjacency",
                                           "--athlete",      "--scan",         "--panel",      "--root"};
        if (!valued.contains(name)) {
            *error = QStringLiteral("unknown argument '%1'").arg(arg);
            return std::nullopt;
        }
        const auto value = reader.valueFor(name, arg);
        if (!value)
            return std::nullopt;
        bool ok = true;
        if (name == QLatin1String("--protocol") || name == QLatin1String("--client") ||
            name == QLatin1String("--admin")) {
            const auto id = wholeNumber(*value);
            if (!id || *id < 1) {
                *error =
                    QStringLiteral("%1 takes an id (a whole number above 0), not '%2'").arg(name, *value);
                return std::nullopt;
            }
            const QString text = QString::number(*id);
            if (name == QLatin1String("--protocol"))
                options.protocolId = text;
            else if (name == QLatin1String("--client"))
                options.clientId = text;
            else
                options.adminId = text;
        } else if (name == QLatin1String("--comment")) {
            options.comment = *value;
        } else if (name == QLatin1String("--root")) {
            options.root = *value;
        } else if (name == QLatin1String("--mode")) {
            ok = setInt(o.mode, name, *value, 0, 7, error);
        } else if (name == QLatin1String("--interval")) {
            ok = setInt(o.interval, name, *value, 100, 9990, error);
        } else if (name == QLatin1String("--random-min")) {
            ok = setInt(o.randomMin, name, *value, 100, 9990, error);
        } else if (name == QLatin1String("--random-max")) {
            ok = setInt(o.randomMax, name, *value, 100, 9990, error);
        } else if (name == QLatin1String("--go-colour")) {
            ok = setInt(o.goColour, name, *value, 0, 4, error);
        } else if (name == QLatin1String("--nogo-colour")) {
            ok = setInt(o.noGoColour, name, *value, 0, 4, error);
        } else if (name == QLatin1String("--go-custom1")) {
            ok = setColourValue(o.goCustom1, name, *value, error);
        } else if (name == QLatin1String("--go-custom2")) {
            ok = setColourValue(o.goCustom2, name, *value, error);
        } else if (name == QLatin1String("--nogo-custom1")) {
            ok = setColourValue(o.noGoCustom1, name, *value, error);
        } else if (name == QLatin1String("--nogo-custom2")) {
            ok = setColourValue(o.noGoCustom2, name, *value, error);
        } else if (name == QLatin1String("--intensity")) {
            ok = setInt(o.intensity, name, *value, 1, 10, error);
        } else if (name == QLatin1String("--adjacency")) {
            const QStringList parts = value->split(QLatin1Char(','));
            const auto dx = parts.size() == 2 ? wholeNumber(parts[0]) : std::nullopt;
            const auto dy = parts.size() == 2 ? wholeNumber(parts[1]) : std::nullopt;
            const auto inRange = [](const std::optional<qint64>& v) { return v && *v >= -2 && *v <= 2; };
            if (!inRange(dx) || !inRange(dy)) {
                *error =
                    QStringLiteral("--adjacency takes DX,DY with each from -2 to 2, not '%1'").arg(*value);
                return std::nullopt;
            }
            o.adjacency = std::make_pair(static_cast<int>(*dx), static_cast<int>(*dy));
        } else if (name == QLatin1String("--athlete")) {
            ok = parseAthlete(*value, options, error);
        } else if (name == QLatin1String("--scan")) {
            std::optional<int> scan;
            ok = setInt(scan, name, *value, 1, 1000, error);
            options.scanResolution = scan;
        } else if (name == QLatin1String("--panel")) {
            std::optional<int> lights;
            ok = setInt(lights, name, *value, 32, 80, error) && (*lights == 32 || *lights == 80);
            if (!ok)
                *error = QStringLiteral("--panel takes 80 or 32, not '%1'").arg(*value);
            else
                options.panelLights = *lights;
        }
        if (!ok)
            return std::nullopt;
    }
    if (options.protocolId.isEmpty() || options.clientId.isEmpty()) {
        *error = QStringLiteral("--protocol ID and --client ID are both required");
        return std::nullopt;
    }
    return options;
}

} // namespace kez

namespace kez {

std::optional<AthleteProfile> parseAthleteProfile(const QString& value, QString* error) {
    RunOptions options;
    if (!parseAthlete(value, options, error))
        return std::nullopt;
    if (options.script) {
        *error = QStringLiteral("--athlete takes a drawn athlete here (rt=MEAN,sd=...), not a script");
        return std::nullopt;
    }
    if (options.learnMs) {
        // Learning counts the client's stored tests of the protocol, which a program's runs
        // (several protocols in one sitting) do not have one of.
        *error = QStringLiteral("--athlete: learn= is taken by kezctl run only");
        return std::nullopt;
    }
    return options.profile;
}

QString clientLoadFailure(const QString& clientId, const QString& databaseError) {
    if (databaseError.isEmpty())
        return QStringLiteral("there is no client with id %1.").arg(clientId);
    return QStringLiteral("client %1 could not be read from the database: %2 Check that the database "
                          "(or its server) is reachable and try again.")
        .arg(clientId, databaseError.simplified());
}

} // namespace kez
