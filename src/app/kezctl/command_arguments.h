#pragma once
// How a kezctl command reads its command line: the shared reader (command_line.h), --root DIR
// in every command, and the same answers to --help and to a line that was not understood.

#include "command_line.h"
#include "command_root.h"
#include "exit_codes.h"
#include "subcommands.h"

#include <optional>

namespace kez {

inline CommandOption rootOption() {
    return CommandOption::value("--root");
}

// The root folder the command works on: --root's folder, else KEZ_ROOT or the user's data folder.
inline RootFolder commandRootFolder(const CommandLine& line) {
    return commandRootFolder(line.value(QStringLiteral("--root")));
}

// The exit code when the command ends here: 0 after printing its usage for --help, 2 after
// saying what was not understood (and the usage). Nothing when the command goes on.
inline std::optional<int> answeredEarly(const CommandLine& line, const char* command, const char* usage) {
    if (line.help) {
        standardOutput() << usage << '\n';
        return ExitDone;
    }
    if (line.error.isEmpty())
        return std::nullopt;
    standardError() << "kezctl " << command << ": " << line.error << '\n' << usage << '\n';
    return ExitBadArguments;
}

// Says what was wrong with the arguments (and the usage); returns 2.
inline int badArguments(const char* command, const QString& why, const char* usage) {
    standardError() << "kezctl " << command << ": " << why << '\n' << usage << '\n';
    return ExitBadArguments;
}

} // namespace kez
