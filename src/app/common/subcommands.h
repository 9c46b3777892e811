#pragma once
// A small table of subcommands for the command-line programs (kezctl, kez-bench).
// Each subcommand lives in its own .cpp file and adds itself with KEZ_SUBCOMMAND.

#include "standard_output.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace kez {

struct Subcommand {
    QString summary;
    // Gets the arguments after the subcommand's name; returns the exit code.
    std::function<int(const QStringList& args)> run;
    // The command can refuse (exit code 3) for a reason its --help names.
    bool refuses = false;
};

// Marks a command that refuses for reasons its --help names: KEZ_SUBCOMMAND(name, summary, run, Refuses).
enum class SubcommandRefusal { Never, Refuses };
inline constexpr SubcommandRefusal Refuses = SubcommandRefusal::Refuses;

std::map<QString, Subcommand>& subcommands();

struct SubcommandRegistration {
    SubcommandRegistration(const char* name, const char* summary, std::function<int(const QStringList&)> run,
                           SubcommandRefusal refusal = SubcommandRefusal::Never) {
        subcommands()[QString::fromUtf8(name)] =
            Subcommand{QString::fromUtf8(summary), std::move(run), refusal == SubcommandRefusal::Refuses};
    }
};

// What a program adds to its command table's own texts.
struct SubcommandProgramTexts {
    // Printed by `PROGRAM --version` ("PROGRAM VERSION"); without it --version is an unknown command.
    QString version;
    // Printed after the command list and after every command's --help (the exit codes).
    QString helpFooter;
    // Added to the footer after the command list and after the --help of a command that refuses.
    QString refusalFooter;
};

// Runs argv[1] with the rest of the arguments; prints the list on no name, --help or an unknown
// name (to the standard output when asked for, to stderr with exit code 2 when the name is wrong).
// Output the standard output refused makes a command that succeeded fail with exit code 1, its
// message naming the system's reason.
int dispatchSubcommand(const QString& program, const QStringList& arguments,
                       const SubcommandProgramTexts& texts = {});

} // namespace kez

#define KEZ_SUBCOMMAND_CAT2(a, b) a##b
#define KEZ_SUBCOMMAND_CAT(a, b) KEZ_SUBCOMMAND_CAT2(a, b)
// KEZ_SUBCOMMAND(name, summary, function) or KEZ_SUBCOMMAND(name, summary, function, ::kez::Refuses).
#define KEZ_SUBCOMMAND(name, summary, ...)                                                                   \
    static const ::kez::SubcommandRegistration KEZ_SUBCOMMAND_CAT(kezSubcommand_,                            \
                                                                  __COUNTER__)(name, summary, __VA_ARGS__)
