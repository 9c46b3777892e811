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
    // Reads the record; false (record untouched) when the file cannot be read whole.
    bool read(SettingsRecord& record) const;
    // Writes the 116 bytes whole or not at all: a temporary file beside it, then a rename.
    // Creates the folder when it is missing. False when the file could not be written.
    bool write(const SettingsRecord& record) const;

    // Start-up rule: a valid, readable file is taken unchanged; otherwise the defaults are
    // used and written back (whether that write succeeds is not examined).
    SettingsRecord loadOrDefault() const;

private:
    QString m_path;
};

} // namespace kez
