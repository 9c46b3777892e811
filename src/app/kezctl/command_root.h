#pragma once
// The root folder a kezctl command works on: the folder given with --root (made absolute, so
// the command's messages name it whole), else the trainer's own root (KEZ_ROOT or the user's
// data folder).

#include "settings/root_folder.h"

#include <QDir>
#include <QString>

namespace kez {

inline RootFolder commandRootFolder(const QString& rootOption) {
    return rootOption.isEmpty() ? RootFolder::fromEnvironment() : RootFolder(QDir(rootOption).absolutePath());
}

} // namespace kez
