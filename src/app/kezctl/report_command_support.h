#pragma once
// What the report commands (analysis, progress) share: the root folder and the database it
// holds, the settings for the page, and writing the page.

#include "command_arguments.h"

#include "data/database.h"
#include "reports/print_placement.h"
#include "settings/root_folder.h"
#include "settings/settings_file.h"

#include <QDir>
#include <QImage>
#include <QSqlDatabase>

namespace kez {

struct ReportCommandContext {
    RootFolder root;
    SettingsRecord settings; // the settings file as it stands, or the defaults; never written
    QSqlDatabase db;
};

// Opens the database under `rootArgument` (or $KEZ_ROOT); on failure says why on standard error.
inline std::optional<ReportCommandContext>
openReportContext(const QString& command, const QString& rootArgument, const QString& connection) {
    const RootFolder root = rootArgument.isEmpty() ? RootFolder::fromEnvironment()
                                                   : RootFolder(QDir(rootArgument).absolutePath());
    SettingsRecord settings;
    SettingsFile(root.settingsFile()).read(settings);
    QString error;
    QSqlDatabase db = openDatabase(connection, root.databaseFile(), &error);
    if (!db.isOpen()) {
        standardError() << "kezctl " << command << ": " << error << '\n';
        return std::nullopt;
    }
    return ReportCommandContext{root, settings, db};
}

// Writes the page as PNG or PDF; returns the exit code.
inline int writeReport(const QString& command, const QImage& page, const char* title, const QString& out,
                       const SettingsRecord& settings) {
    QString error;
    if (!writePageFile(page, QString::fromLatin1(title), out, settings, &error)) {
        standardError() << "kezctl " << command << ": " << error << '\n';
        return 1;
    }
    standardOutput() << "Wrote " << out << '\n';
    return 0;
}

} // namespace kez
