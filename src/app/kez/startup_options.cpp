/*
 * Turns the trainer's raw argument list into StartupOptions before any display exists.
 * ownArguments first drops the program's path and every option that Qt's application classes read
 * themselves, together with their values, so CommandLine sees only the trainer's own words.
 * parseStartupOptions then reads those words against the trainer's option table and checks each
 * value in a fixed order. It stops at the first bad value and records it in the error field; help
 * skips every check. startupUsage supplies the text printed for --help and after an error.
 */
#include "startup_options.h"

#include "command_line.h"

namespace kez {

namespace {

// The options QGuiApplication and QApplication take themselves (with one dash or two), and
// whether a value follows.
struct QtOption {
    const char* name;
    // When true and the word carries no '=', the next argument is this option's value and is
    // skipped with it.
    bool takesValue;
};
// Matched by exact name once the dashes and any "=value" are removed. A name not listed here is
// kept for the trainer, so an unknown option still reaches CommandLine and is reported there.
constexpr QtOption QtOptions[] = {{"platform", true},
                                  {"platformpluginpath", true},
                                  {"platformtheme", true},
                                  {"plugin", true},
                                  {"qwindowgeometry", true},
                                  {"qwindowicon", true},
                                  {"qwindowtitle", true},
                                  {"session", true},
                                  {"style", true},
                                  {"stylesheet", true},
                                  {"display", true},
                                  {"geometry", true},
                                  {"name", true},
                                  {"title", true},
                                  {"visual", true},
                                  {"reverse", false},
                                  {"widgetcount", false},
                                  {"nograb", false},
                                  {"dograb", false},
                                  {"sync", false},
                                  {"qmljsdebugger", false}};

// Returns the table entry the word names, or null for a plain word or a name Qt does not take. For
// example "--style=fusion" loses "--" to become "style=fusion"; the section before '=' is "style",
// which matches.
const QtOption* qtOption(const QString& word) {
    if (!word.startsWith(QLatin1Char('-')))
        return nullptr;
    // One dash or two are both accepted. A lone "-" leaves an empty name, which matches nothing
    // and is kept.
    QString name = word.mid(word.startsWith(QLatin1String("--")) ? 2 : 1);
    name = name.section(QLatin1Char('='), 0, 0);
    for (const QtOption& option : QtOptions)
        if (name == QLatin1String(option.name))
            return &option;
    return nullptr;
}

// The arguments after the program without Qt's own options and their values.
QStringList ownArguments(const QStringList& arguments) {
    QStringList own;
    // Starts at 1 to leave out the program's own path.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QtOption* option = qtOption(arguments[i]);
        if (!option) {
            own << arguments[i];
            continue;
        }
        // A value given as the next word is consumed here: "-platform offscreen" skips both words,
        // while "-platform=offscreen" is one word and skips only itself. A value-taking option
        // given as the last word simply ends the loop.
        if (option->takesValue && !arguments[i].contains(QLatin1Char('=')))
            ++i;
    }
    return own;
}

} // namespace

QString startupUsage() {
    return QStringLiteral(
        "usage: kez [OPTIONS]\n"
        "  --virtual-panel[=80|32|80,80|80,32]  run on virtual panels (a window of lights) instead of\n"
        "                                       the USB light panel; two values give two panels\n"
        "  --client=ID                          start with this client chosen\n"
        "  --virtual-athlete=ATHLETE            on virtual panels, a simulated athlete strikes the lights:\n"
        "                                       MS (its mean reaction time) or the options of\n"
        "                                       kezctl run --athlete (rt=MS,sd=MS,miss=P,nogo=P,wrong=P,\n"
        "                                       seed=N,left=MS,right=MS,upper=MS,lower=MS,learn=MS)\n"
        "  --touch-board[=SCREEN]               show the virtual panel full-screen on a touch screen as\n"
        "                                       the light board: SCREEN is its number from 1 or its\n"
        "                                       name (default: the settings' choice, else the second\n"
        "                                       screen); a virtual 80-light panel unless\n"
        "                                       --virtual-panel says otherwise\n"
        "  --lang=zh|en                         the interface's language (over the stored choice)\n"
        "  --version                            print the version\n"
        "  --help                               print this help\n"
        "Every --option=VALUE may also be written --option VALUE.\n"
        "The root folder is KEZ_ROOT when set, else ~/.local/share/kez-trainer.\n"
        "exit codes: 0 closed normally, 2 the command line could not be read\n");
}

StartupOptions parseStartupOptions(const QStringList& arguments) {
    StartupOptions options;
    // The patterns given with the two optional-value options describe the values they take:
    // digits, or for --virtual-panel two digit groups joined by a comma, such as "80,32".
    const CommandLine line =
        CommandLine::read(ownArguments(arguments),
                          {{CommandOption::optionalValue("--virtual-panel", "\\d+(,\\d+)?"),
                            CommandOption::value("--client"), CommandOption::value("--virtual-athlete"),
                            // A screen's number may follow as a word of its own; a name only after '='.
                            CommandOption::optionalValue("--touch-board", "[0-9]+"),
                            CommandOption::value("--lang"), CommandOption::flag("--version")},
                           {},
                           1});
    // Help is answered before any error is looked at, so --help alongside a bad option still
    // leaves error empty and main prints the usage with exit code 0.
    options.help = line.help;
    if (line.help)
        return options;
    if (!line.error.isEmpty()) {
        options.error = line.error;
        return options;
    }
    options.version = line.has(QStringLiteral("--version"));
    if (line.has(QStringLiteral("--virtual-panel"))) {
        const QString panels = line.value(QStringLiteral("--virtual-panel"));
        // A bare --virtual-panel, with an empty value, means one 80-light panel.
        options.virtualPanel = panels.isEmpty() ? QStringLiteral("80") : panels;
    }
    if (line.has(QStringLiteral("--client"))) {
        options.clientId = line.value(QStringLiteral("--client"));
        bool number = false;
        // toInt fails on text like "12a" or on a value beyond int, and then returns 0, so the
        // first test alone catches it. "0" and "-3" parse but are refused as not above 0.
        if (options.clientId.toInt(&number) <= 0 || !number) {
            options.error = QStringLiteral("--client takes a client id (a whole number above 0), not \"%1\"")
                                .arg(options.clientId);
            return options;
        }
    }
    if (line.has(QStringLiteral("--virtual-athlete"))) {
        options.athleteText = line.value(QStringLiteral("--virtual-athlete"));
        QString why;
        options.athlete = parseAthleteOptions(options.athleteText, &why);
        if (!options.athlete) {
            options.error = QStringLiteral("--virtual-athlete: ") + why;
            return options;
        }
        if (options.athlete->script) {
            // A script is one test's delays; the trainer's athlete strikes test after test.
            options.error = QStringLiteral("--virtual-athlete takes a drawn athlete (MS or rt=MS,sd=MS,...), "
                                           "not a script");
            return options;
        }
    }
    if (line.has(QStringLiteral("--touch-board"))) {
        options.touchBoard = line.value(QStringLiteral("--touch-board")).trimmed();
        // Trimming lets " 2 " name screen 2. A value made only of spaces trims to empty and is
        // refused here, while a bare --touch-board stays empty and leaves the screen to the
        // settings.
        if (options.touchBoard->isEmpty() && !line.value(QStringLiteral("--touch-board")).isEmpty()) {
            options.error = QStringLiteral("--touch-board= takes a screen's number from 1 or its name");
            return options;
        }
    }
    if (line.has(QStringLiteral("--lang"))) {
        options.language = line.value(QStringLiteral("--lang"));
        // The comparison is case-sensitive: "EN" is refused.
        if (options.language != QLatin1String("zh") && options.language != QLatin1String("en")) {
            options.error = QStringLiteral("--lang takes zh or en, not \"%1\"").arg(options.language);
            return options;
        }
    }
    // value(0) gives an empty string when there is no plain argument, which main takes as "not a
    // second bench".
    options.peerArgument = line.positional.value(0);
    return options;
}

} // namespace kez
