// kezctl settings [--root DIR] [--set NAME=VALUE ...]
// Shows every field of the settings record, or changes fields of the settings file without
// starting the trainer (an installer or a clinic's administrator preparing a station).

#include "command_arguments.h"

#include "data/database.h"
#include "exit_codes.h"
#include "settings/root_folder.h"
#include "settings/settings_fields.h"
#include "settings/settings_file.h"
#include "settings/trainer_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace settings_command {

using namespace kez;

// The second line names the refusal that changeSettings returns as ExitRefused when another
// trainer holds the lock on this root.
constexpr const char* Usage = "usage: kezctl settings [--root DIR] [--set NAME=VALUE ...]\n"
                              "refused (exit 3): --set while a trainer runs on the same root";

// Where the record comes from: what the trainer would start with.
enum class Source { File, MissingFile, WrongSize, Unreadable };

// The checks run in order: existence, then size, then the read itself, so a missing file is never
// reported as wrong-sized. On MissingFile and WrongSize, record is left as the caller made it.
Source readRecord(const SettingsFile& file, SettingsRecord& record) {
    const QFileInfo info(file.path());
    if (!info.exists())
        return Source::MissingFile;
    if (!file.isValid())
        return Source::WrongSize;
    return file.read(record) ? Source::File : Source::Unreadable;
}

// What the database says about the client an AdminClientId names.
enum class AdminCandidate { Administrator, NotAnAdministrator, NoSuchClient, Unknown };

// The bench's administrator search lists only clients of the administrators' objective (1), so
// the setting takes only those too.
AdminCandidate adminCandidate(const QString& databaseFile, std::int32_t clientId, QString* error) {
    // The connection has a name of its own and is opened and closed within this call. The database
    // and query objects live in the inner block so they are gone before closeDatabase removes the
    // connection.
    const QString connection = QStringLiteral("kezctl_settings");
    // Stays Unknown when the database will not open or the query fails, leaving the reason in
    // *error for changeSettings to show.
    AdminCandidate candidate = AdminCandidate::Unknown;
    {
        QSqlDatabase db = openDatabase(connection, databaseFile, error);
        if (db.isOpen()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("select objective_UNID from clients where client_UNID = ?"));
            query.addBindValue(clientId);
            if (!query.exec()) {
                if (error)
                    *error = query.lastError().text();
            } else if (!query.next()) {
                candidate = AdminCandidate::NoSuchClient;
            } else {
                // Only objective 1 counts as an administrator; a client with objective 3, for
                // example, is NotAnAdministrator.
                candidate = query.value(0).toInt() == 1 ? AdminCandidate::Administrator
                                                        : AdminCandidate::NotAnAdministrator;
            }
        }
    }
    closeDatabase(connection);
    return candidate;
}

// A missing or wrong-sized file is reported on standard error, but the record's starting values
// are still listed and the exit code is 0; only an unreadable file stops the listing, with 1.
int showSettings(const SettingsFile& file) {
    SettingsRecord record;
    const QString path = QDir::toNativeSeparators(file.path());
    switch (readRecord(file, record)) {
    case Source::File:
        break;
    case Source::MissingFile:
        standardError() << "kezctl settings: " << path
                        << " does not exist; the trainer starts with these defaults and writes them.\n";
        break;
    case Source::WrongSize:
        standardError() << "kezctl settings: " << path << " is " << QFileInfo(file.path()).size()
                        << " bytes, not " << SettingsRecord::ByteSize
                        << "; the trainer replaces it with these defaults.\n";
        break;
    case Source::Unreadable:
        standardError() << "kezctl settings: cannot read " << path << '\n';
        return 1;
    }
    for (const SettingsField& field : settingsFields()) {
        const std::int32_t value = field.valueIn(record);
        standardOutput() << field.name << '=' << value << '\n';
        // Only settable fields are range-checked, and the warning gives the clamped value the
        // settings window would show in place of the stored one.
        if (field.settable && !field.inRange(value))
            standardError() << "kezctl settings: " << field.name << '=' << value << " is out of range "
                            << field.minimum << ".." << field.maximum << "; the settings window shows "
                            << field.clamped(value) << ".\n";
    }
    return 0;
}

// Steps run in order: check each assignment, take the trainer lock, read the file, apply the
// changes, check conflicts, then write. Because the checks come before the lock, a bad argument is
// reported even while a trainer runs.
int changeSettings(const RootFolder& root, const SettingsFile& file, const QStringList& assignments) {
    // Every value is checked before anything is written: the file changes whole or not at all.
    std::vector<SettingsValueCheck> changes;
    for (const QString& text : assignments) {
        const SettingsValueCheck check = parseSettingsAssignment(text);
        if (!check.ok()) {
            standardError() << "kezctl settings: " << describeSettingsProblem(check, text)
                            << ". Nothing was changed.\n";
            return ExitBadArguments;
        }
        // Fields that name a client are looked up in the database straight away, so a refused id
        // stops the command before the lock is taken or the file is read.
        if (check.field->namesClient) {
            QString error;
            QString refusal;
            switch (adminCandidate(root.databaseFile(), check.value, &error)) {
            case AdminCandidate::Administrator:
                break;
            case AdminCandidate::NotAnAdministrator:
                refusal = QStringLiteral("this client is not an administrator (objective 1); choose one "
                                         "the bench's administrator search lists");
                break;
            case AdminCandidate::NoSuchClient:
                refusal = QStringLiteral("there is no client with this id");
                break;
            case AdminCandidate::Unknown:
                // Trailing full stops are cut from the database text because the message appends
                // its own '. Nothing was changed.'
                while (error.endsWith(QLatin1Char('.')))
                    error.chop(1);
                refusal = QStringLiteral("cannot check the client: ") + error;
                break;
            }
            if (!refusal.isEmpty()) {
                standardError() << "kezctl settings: " << check.field->name << '=' << check.value << ": "
                                << refusal << ". Nothing was changed.\n";
                return 1;
            }
        }
        changes.push_back(check);
    }

    // The lock is taken only after every value has passed, and the read, apply and write below all
    // happen while lock is in scope.
    TrainerLock lock(root);
    if (!lock.tryHold()) {
        standardError() << "kezctl settings: " << lock.failureText()
                        << (lock.heldElsewhere()
                                ? QStringLiteral(". It writes its own settings when it closes; "
                                                 "close the trainer and try again")
                                : QString())
                        << ". Nothing was changed.\n";
        // A lock held by a running trainer is a refusal (ExitRefused); failing to take it for any
        // other reason is ExitFailed.
        return lock.heldElsewhere() ? ExitRefused : ExitFailed;
    }

    SettingsRecord record;
    const QString path = QDir::toNativeSeparators(file.path());
    switch (readRecord(file, record)) {
    case Source::File:
        break;
    case Source::MissingFile:
    // A missing or wrong-sized file is rebuilt from the defaults with the changes on top, so --set
    // can create the file.
    case Source::WrongSize:
        // What the trainer would start with anyway.
        record.setDefaults();
        standardError() << "kezctl settings: " << path
                        << " is missing or damaged; starting from the defaults.\n";
        break;
    case Source::Unreadable:
        standardError() << "kezctl settings: cannot read " << path << ". Nothing was changed.\n";
        return 1;
    }
    // Changes are applied in the order given, so two assignments to the same field leave the later
    // value.
    for (const SettingsValueCheck& change : changes)
        change.field->setIn(record, change.value);
    // Judged on the record as it would be written, so a pair set in one command counts whole.
    if (conflictingSettingsField(record)) {
        standardError() << "kezctl settings: " << describeSettingsConflict(record)
                        << ". Nothing was changed.\n";
        return ExitFailed;
    }
    QString cause;
    if (!file.write(record, &cause)) {
        standardError() << "kezctl settings: cannot write " << path << ": " << cause
                        << ". Nothing was changed.\n";
        return ExitFailed;
    }
    // Only the changed fields are echoed, and only after the write has succeeded.
    for (const SettingsValueCheck& change : changes)
        standardOutput() << change.field->name << '=' << change.value << '\n';
    return 0;
}

int settingsCommand(const QStringList& args) {
    // --root and any number of --set values are the only options; without --set the command only
    // reads and never takes the lock.
    const CommandLine line = CommandLine::read(args, {{rootOption(), CommandOption::values("--set")}});
    if (const auto code = answeredEarly(line, "settings", Usage))
        return *code;
    const RootFolder root = commandRootFolder(line);
    const SettingsFile file(root.settingsFile());
    if (!line.has(QStringLiteral("--set")))
        return showSettings(file);
    return changeSettings(root, file, line.values(QStringLiteral("--set")));
}

KEZ_SUBCOMMAND("settings", "show the settings, or change them with --set NAME=VALUE ...", settingsCommand,
               ::kez::Refuses);

} // namespace settings_command
