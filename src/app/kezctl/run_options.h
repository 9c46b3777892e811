#pragma once
// The arguments of `kezctl run`, parsed and checked before anything is opened.

#include "sim/virtual_athlete.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kez {

struct RunOverrides {
    std::optional<int> mode;
    std::optional<int> interval;
    std::optional<int> randomMin;
    std::optional<int> randomMax;
    std::optional<int> goColour;
    std::optional<int> noGoColour;
    std::optional<qint64> goCustom1;
    std::optional<qint64> goCustom2;
    std::optional<qint64> noGoCustom1;
    std::optional<qint64> noGoCustom2;
    std::optional<int> intensity;
    std::optional<std::pair<int, int>> adjacency;

    bool any() const {
        return mode || interval || randomMin || randomMax || goColour || noGoColour || goCustom1 ||
               goCustom2 || noGoCustom1 || noGoCustom2 || intensity || adjacency;
    }
};

struct RunOptions {
    QString protocolId;
    QString clientId;
    std::optional<QString> adminId;
    std::optional<QString> comment;
    RunOverrides overrides;
    // Either a drawn athlete or a script.
    AthleteProfile profile;
    std::optional<VirtualAthlete::Script> script;
    // learn=MS: a drawn athlete's mean reaction is rt + MS x 0.7^k, k the client's tests of the
    // protocol already stored (an athlete who gets faster with practice, less with each test).
    std::optional<double> learnMs;
    std::optional<int> scanResolution;
    int panelLights = 80;
    bool save = true;
    bool virtualTime = false;
    bool json = false;
    bool help = false;
    // --root DIR: the station's root folder instead of KEZ_ROOT or the user's data folder.
    QString root;
};

inline constexpr const char* RunUsage =
    "usage: kezctl run --protocol ID --client ID [--admin ID] [--comment TEXT]\n"
    "                  [--mode 0..7] [--interval MS] [--random-min MS] [--random-max MS]\n"
    "                  [--go-colour 0..4] [--nogo-colour 0..4] [--go-custom1 V] [--go-custom2 V]\n"
    "                  [--nogo-custom1 V] [--nogo-custom2 V] [--intensity 1..10] [--adjacency DX,DY]\n"
    "                  [--athlete rt=MEAN,sd=SPREAD,miss=P,nogo=P,wrong=P,seed=N,left=MS,right=MS,upper=MS,"
    "lower=MS,\n"
    "                   learn=MS | --athlete script=600,500,-,800]\n"
    "                  [--scan MS] [--panel 80|32] [--no-save] [--virtual-time] [--json] [--root DIR]\n"
    "  --json prints the run's own layout \"kez-run/1\" (the grid's times as numbers, the athlete's true\n"
    "  times; man kezctl, JSON OUTPUT); the stored test is kezctl export --test ID --json";

// Empty with a one-line reason in *error on bad arguments.
std::optional<RunOptions> parseRunOptions(const QStringList& args, QString* error);

} // namespace kez

namespace kez {

// The value of --athlete as a drawn athlete (a script is refused). Empty with a one-line
// reason in *error.
std::optional<AthleteProfile> parseAthleteProfile(const QString& value, QString* error);

// Why the client a headless run or program asked for could not be put on the bench: no such
// client, or the database's own error (a server that went away says so, never "no client").
QString clientLoadFailure(const QString& clientId, const QString& databaseError);

} // namespace kez
