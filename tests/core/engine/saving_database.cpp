/*
 * Holds an InstalledDatabase in a private Impl that the constructor allocates, and forwards
 * validity, error text and file path to it, keeping the installer's headers out of every including
 * file.
 */
#include "saving_database.h"

#include "installed_database.h"

namespace kez::testing {

struct SavingDatabase::Impl {
    InstalledDatabase database;
};

SavingDatabase::SavingDatabase() : m_impl(std::make_unique<Impl>()) {}
SavingDatabase::~SavingDatabase() = default;
bool SavingDatabase::isValid() const {
    return m_impl->database.isValid();
}
QString SavingDatabase::error() const {
    return m_impl->database.error();
}
QString SavingDatabase::databaseFile() const {
    return m_impl->database.databaseFile();
}

} // namespace kez::testing
