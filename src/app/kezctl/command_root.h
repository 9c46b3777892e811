#pragma once
// The root folder a kezctl command works on: the folder given with --root (made absolute, so
// the command's messages name it whole), else the trainer's own root (KEZ_ROOT or the user's
// data folder).

#include "settings/root_folder.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kez {

// A record id as a command takes it: a whole number from 1; nothing for anything else.
inline std::optional<qint64> positiveId(const QString& text) {
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

// Record ids separated by commas ("1,2,3"); nothing when any of them is not an id.
inline std::optional<std::vector<qint64>> positiveIdList(const QString& text) {
    std::vector<qint64> ids;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const auto id = positiveId(part);
        if (!id)
            return std::nullopt;
        ids.push_back(*id);
    }
    return ids;
}

inline RootFolder commandRootFolder(const QString& rootOption) {
    return rootOption.isEmpty() ? RootFolder::fromEnvironment() : RootFolder(QDir(rootOption).absolutePath());
}

} // namespace kez
