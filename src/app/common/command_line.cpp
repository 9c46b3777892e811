/*
 * Reads a command line word by word against a table of options. Each word becomes a plain word,
 * the help request, or an option with the values its kind takes, and reading stops at the first
 * problem, whose message goes into `error`. Values are kept per option name in a map, and the
 * names in a list in the order first written, so the exclusion message can name the earlier one
 * first. Exclusive pairs from the rules are checked only once every word is read, through
 * refuseTogether, which a command may call again afterwards for exclusions that depend on a value.
 */
#include "command_line.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace kez {

namespace {

bool isHelpWord(const QString& word) {
    return word == QLatin1String("--help") || word == QLatin1String("-h");
}

const CommandOption* findOption(const CommandLineRules& rules, const QString& name) {
    const auto it = std::find_if(rules.options.begin(), rules.options.end(),
                                 [&name](const CommandOption& option) { return option.name == name; });
    return it == rules.options.end() ? nullptr : &*it;
}

// A word that is one of the command's own options (with or without its "=VALUE").
bool isOwnOption(const CommandLineRules& rules, const QString& word) {
    if (isHelpWord(word))
        return true;
    if (!word.startsWith(QLatin1String("--")))
        return false;
    // Only the part before the first '=' is looked up, so "--root=x" counts as "--root";
    // single-dash words other than "-h" are never own options.
    return findOption(rules, word.section(QLatin1Char('='), 0, 0)) != nullptr;
}

QString quoted(const QString& value) {
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

} // namespace

QString excludeEachOtherText(const QString& first, const QString& second) {
    return QStringLiteral("%1 and %2 exclude each other; give one of them").arg(first, second);
}

CommandLine CommandLine::read(const QStringList& args, const CommandLineRules& rules) {
    CommandLine line;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        if (isHelpWord(word)) {
            line.help = true;
            return line;
        }
        // A negative number ("-790,40.5", a window's place left of the screen) is a plain word.
        const bool plain = !word.startsWith(QLatin1Char('-')) || word.size() == 1 || word[1].isDigit();
        if (plain) {
            line.positional << word;
            // With maxPositional 0, the first plain word already makes the count 1 > 0 and is
            // refused.
            if (line.positional.size() > rules.maxPositional) {
                line.error = QStringLiteral("unexpected argument %1").arg(quoted(word));
                return line;
            }
            continue;
        }
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        // The word starts with '-', so any '=' sits past index 0: "--root=/tmp" splits into
        // "--root" and "/tmp", and "--root=" into "--root" and an empty value.
        const QString name = equals > 0 ? word.left(equals) : word;
        const CommandOption* option =
            word.startsWith(QLatin1String("--")) ? findOption(rules, name) : nullptr;
        if (!option) {
            line.error = QStringLiteral("unknown argument %1").arg(quoted(word));
            return line;
        }
        const std::optional<QString> inlineValue =
            equals > 0 ? std::optional<QString>(word.mid(equals + 1)) : std::nullopt;
        QStringList got;
        bool valued = true;
        switch (option->takes) {
        case CommandOption::Takes::Nothing:
            if (inlineValue) {
                line.error = QStringLiteral("%1 takes no value (%2)").arg(name, quoted(word));
                return line;
            }
            valued = false;
            break;
        case CommandOption::Takes::Value:
            if (inlineValue) {
                got << *inlineValue;
            } else if (i + 1 < args.size() && !isOwnOption(rules, args[i + 1])) {
                got << args[++i];
            } else {
                line.error = QStringLiteral("%1 needs a value").arg(name);
                return line;
            }
            break;
        case CommandOption::Takes::OptionalValue:
            if (inlineValue) {
                got << *inlineValue;
            } else if (!option->separateValue.isEmpty() && i + 1 < args.size() &&
                       QRegularExpression(QRegularExpression::anchoredPattern(option->separateValue))
                           .match(args[i + 1])
                           .hasMatch()) {
                got << args[++i];
            }
            // A bare switch form is not valued, which skips the empty-value check and picks the
            // shorter twice message.
            valued = !got.isEmpty();
            break;
        case CommandOption::Takes::Values:
            if (inlineValue)
                got << *inlineValue;
            // Collecting stops at any "--" word, known or not, or a help word; "-5" and "B=2" are
            // taken.
            while (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--")) &&
                   !isHelpWord(args[i + 1]))
                got << args[++i];
            if (got.isEmpty()) {
                line.error = QStringLiteral("%1 needs at least one value").arg(name);
                return line;
            }
            break;
        }
        // "--root=" yields a list holding one empty string, which is refused here unless the
        // option allows empty text.
        if (valued && !option->emptyAllowed && got.contains(QString())) {
            line.error = QStringLiteral("%1 needs a value; it was given empty").arg(name);
            return line;
        }
        const auto earlier = line.m_values.find(name);
        if (earlier != line.m_values.end() && !option->repeatable) {
            // value(0) of a switch's empty list is empty, so "--json --json" gives the message
            // without quoted values.
            const QString before = earlier->second.value(0);
            line.error = valued || !before.isEmpty()
                             ? QStringLiteral("%1 is given twice (%2 and %3); give it once")
                                   .arg(name, quoted(before), quoted(got.value(0)))
                             : QStringLiteral("%1 is given twice; give it once").arg(name);
            return line;
        }
        line.m_values[name] << got;
        // A repeatable option appears once in the order, at its first place.
        if (!line.m_order.contains(name))
            line.m_order << name;
    }
    // refuseTogether returns false on the first pair found together, leaving its message as the
    // error.
    for (const auto& [first, second] : rules.exclusive)
        if (!line.refuseTogether(first, second))
            return line;
    return line;
}

QString CommandLine::value(const QString& name) const {
    const auto it = m_values.find(name);
    // A switch was stored with an empty list, so its value is empty too.
    return it == m_values.end() ? QString() : it->second.value(0);
}

QStringList CommandLine::values(const QString& name) const {
    const auto it = m_values.find(name);
    return it == m_values.end() ? QStringList() : it->second;
}

bool CommandLine::refuseTogether(const QString& first, const QString& second, const QString& why) {
    // Returning false here keeps the earlier error rather than overwriting it.
    if (!error.isEmpty())
        return false; // the first problem found is the one told
    if (!has(first) || !has(second))
        return true;
    // In the order the operator wrote them.
    const bool firstWritten = m_order.indexOf(first) < m_order.indexOf(second);
    error = excludeEachOtherText(firstWritten ? first : second, firstWritten ? second : first);
    if (!why.isEmpty())
        error += QStringLiteral(" (%1)").arg(why);
    return false;
}

} // namespace kez
