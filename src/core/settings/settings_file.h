#pragma once

#include "settings_record.h"

#include <QString>

namespace kez {

// The settings record's file. Read once at start, written once when the first bench closes.
class SettingsFile {
public:
    explicit SettingsFile(QString path) : m_path(std::move(path)) {}

    QString path() const { return m_path; }

    // True when the file exists and is exactly 116 bytes long.
    bool isValid() const;
    // Reads the record; false (record untouched, the reason in *error) when the file is not a
    // regular file (also through a link) or cannot be read whole. ScanResolution is held to
    // 1..20 here, so every reader of the record polls at a usable interval.
    bool read(SettingsRecord& record, QString* error = nullptr) const;
    // Writes the 116 bytes whole or not at all: a temporary file beside it, then a rename.
    // Creates the folder when it is missing. Refuses to replace anything that is not a
    // regular file (a folder, a device or a pipe, also at the end of a link). False, with the
    // reason in *error, when the file could not be written.
    bool write(const SettingsRecord& record, QString* error = nullptr) const;

    // Start-up rule: a valid, readable file is taken unchanged; otherwise the defaults are
    // used and written back (whether that write succeeds is not examined).
    SettingsRecord loadOrDefault() const;

private:
    QString m_path;
};

} // namespace kez
