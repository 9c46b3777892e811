#pragma once

#include <QString>

namespace kez {

// The folder that stands for the original system's drive "c:\". Every fixed file of the
// program lives below it. KEZ_ROOT overrides it (tests, side-by-side installations, and a
// second bench inherits it from the first through the environment).
class RootFolder {
public:
    // KEZ_ROOT when set and not empty, else the user's application data folder.
    static RootFolder fromEnvironment();
    explicit RootFolder(QString path) : m_path(std::move(path)) {}

    QString path() const { return m_path; }
    QString databaseFile() const;
    QString settingsFile() const;
    QString testResultsFolder() const;

private:
    QString m_path;
};

} // namespace kez
