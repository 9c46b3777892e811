#pragma once
// The exit codes every kezctl command keeps to, so that a script can tell a failure from a typo
// and from a station that is not ready (the table is printed after each command's --help).

namespace kez {

inline constexpr int ExitDone = 0;
// Something went wrong while doing it: a file or database that cannot be used, a test not stored.
inline constexpr int ExitFailed = 1;
// The command line was not understood; nothing was done.
inline constexpr int ExitBadArguments = 2;
// The command understood what to do and would not, for a reason its --help names (a database
// that is there already, a trainer running on the same root, a check that did not pass).
inline constexpr int ExitRefused = 3;

inline constexpr const char* ExitCodesHelp = "exit codes (every kezctl command):\n"
                                             "  0  done\n"
                                             "  1  failed (the message says what went wrong)\n"
                                             "  2  bad arguments; nothing was done\n";
// Only after the help of a command that can refuse (and after the command list).
inline constexpr const char* ExitRefusedHelp = "  3  refused for a reason named above; nothing was done\n";

} // namespace kez
