#include "subcommands.h"

#include <cstdio>

namespace kez {

std::map<QString, Subcommand>& subcommands() {
    static std::map<QString, Subcommand> table;
    return table;
}

QTextStream& standardOutput() {
    static QTextStream out(stdout);
    return out;
}

QTextStream& standardError() {
    static QTextStream err(stderr);
    return err;
}

int dispatchSubcommand(const QString& program, const QStringList& arguments) {
    const QString name = arguments.value(1);
    const auto it = subcommands().find(name);
    if (it == subcommands().end()) {
        QTextStream& err = standardError();
        if (!name.isEmpty() && name != QLatin1String("--help") && name != QLatin1String("help"))
            err << program << ": unknown command '" << name << "'\n";
        err << "usage: " << program << " COMMAND [OPTIONS]\ncommands:\n";
        for (const auto& [commandName, command] : subcommands())
            err << "  " << commandName.leftJustified(14) << command.summary << '\n';
        err.flush();
        return name.isEmpty() || name == QLatin1String("--help") || name == QLatin1String("help") ? 0 : 2;
    }
    const int code = it->second.run(arguments.mid(2));
    standardOutput().flush();
    standardError().flush();
    return code;
}

} // namespace kez
