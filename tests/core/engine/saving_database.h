#pragma once
// An installed database for the saving tests, made in a file of its own: the installer's
// headers and the panel headers cannot share one translation unit yet.

#include <QString>
#include <memory>

namespace kez::testing {

class SavingDatabase {
public:
    SavingDatabase();
    ~SavingDatabase();
    bool isValid() const;
    QString error() const;
    QString databaseFile() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace kez::testing
