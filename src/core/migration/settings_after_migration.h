#pragma once
// After a migration the station's administrator (AdminClientId in its settings) names a client
// id of the file; the server knows that person by a new id. The settings are rewritten only
// after the server committed, through the one settings writer (whole or not at all).

#include "settings/root_folder.h"

#include <QHash>
#include <QString>

namespace kez {

struct AdminSettingUpdate {
    enum class Result { Changed, Unchanged, NoSettingsFile, NotAClientOfTheFile, Failed };
    Result result = Result::Unchanged;
    qint64 from = 0;
    qint64 to = 0;
    QString message; // one line for the operator
};

AdminSettingUpdate updateAdminClientId(const RootFolder& root, const QHash<qint64, qint64>& clientIds);

} // namespace kez
