#pragma once
// The small settings file beside the fixed-size settings record: what has no room in the
// record's 116 bytes (the interface language, notes already shown once) lives here, in Qt's
// INI format, <root>/rovada104/kez-trainer.ini.

#include "root_folder.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace kez {

// Set once the operator has been shown, in a box, that no sound device could be opened: later
// starts on the same root folder say it in the status bar only (a machine without a sound card
// would otherwise greet every start with the same box).
inline constexpr const char* NoSoundBoxShownKey = "notes/noSoundBoxShown";

class TrainerIni {
public:
    explicit TrainerIni(const RootFolder& root);

    QString path() const { return m_path; }
    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    // Writes the whole file again with the key changed. False, with the cause in `error`, when
    // the file could not be written; the earlier file stays.
    bool setValue(const QString& key, const QVariant& value, QString* error = nullptr);
    // The same for several keys in one write: all of them or none.
    bool setValues(const QList<QPair<QString, QVariant>>& values, QString* error = nullptr);

private:
    QString m_path;
};

} // namespace kez
