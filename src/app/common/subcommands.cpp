/*
 * Keeps the command table in a function-local static map, so registration objects in other files
 * can fill it before main runs whatever order those files start in, and the map keeps names sorted
 * for the listing. dispatchSubcommand takes the first word after the program as the command name
 * and either answers --version, lists the commands (on no name, a help word or an unknown name),
 * or runs the command with the words after its name. Every path ends in checkedExit, which flushes
 * the standard output and turns a refused write into a failure.
 */
#include "subcommands.h"

#include <algorithm>

namespace kez {

std::map<QString, Subcommand>& subcommands() {
    static std::map<QString, Subcommand> table;
    return table;
}

namespace {

bool asksForHelp(const QString& argument) {
    return argument == QLatin1String("--help") || argument == QLatin1String("-h") ||
           argument == QLatin1String("help");
}

// The exit code once everything printed has been handed over: a command that did its work and
// could not say so (a full disk under a redirection) has failed, and says why.
int checkedExit(const QString& command, int code) {
    const QString failure = standardOutputFailure();
    if (!failure.isEmpty()) {
        standardError() << command
                        << ": the output could not be written whole to the standard output: " << failure
                        << ". Anything the command stored or changed stands; only what it printed is "
                           "incomplete.\n";
        // A command's own nonzero code stands; only success becomes 1.
        code = code == 0 ? 1 : code;
    }
    standardError().flush();
    return code;
}

} // namespace

int dispatchSubcommand(const QString& program, const QStringList& arguments,
                       const SubcommandProgramTexts& texts) {
    // Element 0 is the program itself; value(1) is empty when no command was named.
    const QString name = arguments.value(1);
    if (name == QLatin1String("--version") && !texts.version.isEmpty()) {
        standardOutput() << program << ' ' << texts.version << '\n';
        return checkedExit(program, 0);
    }
    const auto it = subcommands().find(name);
    if (it == subcommands().end()) {
        const bool asked = name.isEmpty() || asksForHelp(name);
        QTextStream& out = asked ? standardOutput() : standardError();
        if (!asked)
            out << program << ": unknown command '" << name << "'\n";
        out << "usage: " << program << " COMMAND [OPTIONS]   (" << program
            << " COMMAND --help for its options)\n";
        if (!texts.version.isEmpty())
            out << "       " << program << " --version\n";
        out << "commands:\n";
        // Names are padded to the longest plus two spaces: with "run" and "settings" every name
        // takes 10 columns.
        qsizetype nameWidth = 0;
        for (const auto& [commandName, command] : subcommands())
            nameWidth = std::max(nameWidth, commandName.size());
        for (const auto& [commandName, command] : subcommands())
            out << "  " << commandName.leftJustified(nameWidth + 2) << command.summary << '\n';
        if (!texts.helpFooter.isEmpty())
            out << '\n' << texts.helpFooter << texts.refusalFooter;
        return checkedExit(program, asked ? 0 : 2);
    }
    const QStringList commandArguments = arguments.mid(2);
    const int code = it->second.run(commandArguments);
    // A command's --help prints its own options; what holds for every command follows them.
    const bool printedHelp = code == 0 && (commandArguments.contains(QLatin1String("--help")) ||
                                           commandArguments.contains(QLatin1String("-h")));
    if (printedHelp && !texts.helpFooter.isEmpty())
        standardOutput() << texts.helpFooter << (it->second.refuses ? texts.refusalFooter : QString());
    // The message prefix names both program and command, such as "kezctl settings".
    return checkedExit(program + QLatin1Char(' ') + name, code);
}

} // namespace kez
