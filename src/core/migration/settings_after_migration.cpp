/*
 * Rewrites the administrator's client id in the station's settings file to the id the server gave
 * that client, with clientIds mapping file ids to server ids. Every outcome comes back as a result
 * code with one line of text for the operator: no file, an unreadable file, an administrator the
 * map does not hold, an unchanged id, a failed write, or a change.
 */
#include "migration/settings_after_migration.h"

#include "settings/settings_file.h"

#include <QFileInfo>

namespace kez {

AdminSettingUpdate updateAdminClientId(const RootFolder& root, const QHash<qint64, qint64>& clientIds) {
    AdminSettingUpdate update;
    const SettingsFile file(root.settingsFile());
    // A missing file is not a failure: NoSettingsFile is reported and nothing is written.
    if (!QFileInfo::exists(file.path())) {
        update.result = AdminSettingUpdate::Result::NoSettingsFile;
        update.message = QStringLiteral("No settings file (%1): the administrator is the default, client 1.")
                             .arg(file.path());
        return update;
    }
    SettingsRecord record;
    QString error;
    if (!file.read(record, &error)) {
        update.result = AdminSettingUpdate::Result::Failed;
        update.message = QStringLiteral("Could not read the settings (%1): %2. Choose the administrator on "
                                        "the bench again.")
                             .arg(file.path(), error);
        return update;
    }
    update.from = record.AdminClientId;
    const auto found = clientIds.constFind(update.from);
    if (found == clientIds.cend()) {
        update.result = AdminSettingUpdate::Result::NotAClientOfTheFile;
        update.message = QStringLiteral("The settings' administrator %1 is no client of the file; left as it "
                                        "is. Choose the administrator on the bench again.")
                             .arg(update.from);
        return update;
    }
    update.to = found.value();
    // When the mapping keeps the same id nothing is written, and the result stays at its default,
    // Unchanged.
    if (update.to == update.from) {
        update.message = QStringLiteral("The administrator keeps client id %1.").arg(update.from);
        return update;
    }
    record.AdminClientId = std::int32_t(update.to);
    // The settings field is 32-bit; an id above INT32_MAX is reported as Failed without writing,
    // and the "too large" text is used when no writer error was set.
    if (update.to > INT32_MAX || !file.write(record, &error)) {
        update.result = AdminSettingUpdate::Result::Failed;
        update.message =
            QStringLiteral("Could not write the administrator's new id %1 into %2: %3. Choose the "
                           "administrator on the bench again.")
                .arg(update.to)
                .arg(file.path(), error.isEmpty() ? QStringLiteral("the id is too large") : error);
        return update;
    }
    update.result = AdminSettingUpdate::Result::Changed;
    update.message =
        QStringLiteral("The administrator's id in the settings: %1 -> %2.").arg(update.from).arg(update.to);
    return update;
}

} // namespace kez
