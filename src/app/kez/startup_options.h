#pragma once
// The trainer's command line, read in one place, before any window or display is opened (so a
// line that cannot be read ends with its usage also where there is no display).

#include "sim/athlete_options.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kez {

struct StartupOptions {
    // --virtual-panel[=<description>]: run on simulated panels instead of USB hardware ("80"
    // when no description is given).
    std::optional<QString> virtualPanel;
    // --client=<id>: the bench starts with this client chosen.
    QString clientId;
    // --virtual-athlete=<athlete>: on virtual panels, a simulated athlete strikes the bench's
    // lights (demonstrations, the manual's pictures, the two-bench end-to-end test). The text as
    // given (a second bench gets the same) and as read: the options of kezctl run --athlete
    // (rt=, sd=, miss=, left=, learn=, ...), a bare number being the mean reaction time.
    QString athleteText;
    std::optional<AthleteOptions> athlete;
    // --touch-board[=SCREEN]: the bench's virtual panel full-screen on a touch screen as the
    // board, on SCREEN (a number from 1 or a name; empty: as the settings say). Starts on a
    // virtual 80-light panel when --virtual-panel is not given.
    std::optional<QString> touchBoard;
    // --lang=zh|en: the interface's language, over the stored choice and the system's locale.
    QString language;
    // The first plain argument: the pairing text a first bench gives the second bench it starts.
    QString peerArgument;
    // --help / -h and --version: print and end, before any window or display is opened.
    bool help = false;
    bool version = false;
    // Set when the command line could not be read; says what was wrong.
    QString error;
};

// What `kez --help` prints: the options above, one line each.
QString startupUsage();

// `arguments` as main() gets them (the program first). Qt's own options (-platform NAME,
// -style NAME, -reverse, ...) are left to Qt.
StartupOptions parseStartupOptions(const QStringList& arguments);

} // namespace kez
