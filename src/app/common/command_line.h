#pragma once
// One reading of a command line for every command of the command-line programs and for the
// trainer's own options, so that they all understand the same forms and refuse the same
// mistakes:
// - "--name VALUE" and "--name=VALUE" are the same; a switch takes no value ("--json=1" is
//   refused);
// - an option given twice is refused (naming it and both values), except an option made to be
//   repeated (kezctl settings --set);
// - two options that exclude each other are refused, naming both;
// - an empty value ("--root ''" or "--root=") is refused unless the option takes empty text;
// - a separate value that is itself one of the command's options ("--root --json") counts as
//   missing, so a forgotten value never swallows the next option;
// - "--help" or "-h" anywhere asks for the command's help;
// - a word that does not begin with "-", or is a negative number, is a plain word.
// The command checks what a value means (a number in range, an existing file); the reader only
// its form.

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace kez {

struct CommandOption {
    enum class Takes {
        Nothing,       // a switch: "--json"
        Value,         // one value: "--root DIR" or "--root=DIR"
        OptionalValue, // a switch, "--name=VALUE", or "--name VALUE" when VALUE matches separateValue:
                       // "--virtual-panel", "--virtual-panel=32", "--virtual-panel 32"
        Values,        // one or more values up to the next option: "--set A=1 B=2" (or "--set=A=1")
    };
    QString name;
    Takes takes = Takes::Nothing;
    // May be given more than once (its values add up).
    bool repeatable = false;
    // An empty value is a value (a comment may be empty; a folder may not).
    bool emptyAllowed = false;
    // OptionalValue: the whole of a following word that is taken as its value (a regular
    // expression); any other word is not its value.
    QString separateValue;

    static CommandOption flag(const char* name) { return make(name, Takes::Nothing); }
    static CommandOption value(const char* name) { return make(name, Takes::Value); }
    static CommandOption text(const char* name) {
        CommandOption option = make(name, Takes::Value);
        option.emptyAllowed = true;
        return option;
    }
    static CommandOption optionalValue(const char* name, const char* separateValue = "") {
        CommandOption option = make(name, Takes::OptionalValue);
        option.separateValue = QString::fromLatin1(separateValue);
        return option;
    }
    static CommandOption values(const char* name) {
        CommandOption option = make(name, Takes::Values);
        option.repeatable = true;
        return option;
    }

private:
    static CommandOption make(const char* name, Takes takes) {
        CommandOption option;
        option.name = QString::fromLatin1(name);
        option.takes = takes;
        return option;
    }
};

struct CommandLineRules {
    CommandLineRules(std::vector<CommandOption> options_,
                     std::vector<std::pair<QString, QString>> exclusive_ = {}, int maxPositional_ = 0)
        : options(std::move(options_)), exclusive(std::move(exclusive_)), maxPositional(maxPositional_) {}

    std::vector<CommandOption> options;
    // Pairs of options that cannot be given together.
    std::vector<std::pair<QString, QString>> exclusive;
    // How many plain words (not options) the command takes.
    int maxPositional = 0;
};

class CommandLine {
public:
    // Reads `args` (the words after the program or command name).
    static CommandLine read(const QStringList& args, const CommandLineRules& rules);

    // --help or -h was given: print the usage and stop (nothing else was checked).
    bool help = false;
    // The first problem found, naming the option(s) concerned; empty when the line was understood.
    QString error;
    // The plain words in order.
    QStringList positional;

    bool has(const QString& name) const { return m_values.count(name) > 0; }
    // The option's value (empty when not given, or given as a switch).
    QString value(const QString& name) const;
    // Every value the option was given, in order.
    QStringList values(const QString& name) const;
    // The options that were given, each once, in the order of the command line.
    const QStringList& given() const { return m_order; }

    // Refuses `first` and `second` together (for an exclusion that depends on a value, such as
    // --json with --out FILE.png); sets `error` and returns false when both were given (false,
    // with the error kept, when the line was refused already).
    bool refuseTogether(const QString& first, const QString& second, const QString& why = QString());

private:
    std::map<QString, QStringList> m_values;
    QStringList m_order;
};

// The message for two options that cannot go together.
QString excludeEachOtherText(const QString& first, const QString& second);

} // namespace kez
