#include "keeping/unsaved_test_keeper.h"

#include "keeping/unsaved_tests.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace kez {

UnsavedTestKeeper::UnsavedTestKeeper(QString folder, SaveCoordinator::SaveFunction save)
    : m_folder(std::move(folder)), m_save(std::move(save)) {}

QByteArray UnsavedTestKeeper::matchKey(const CompletedTest& test) {
    if (test.keptId.isEmpty())
        return unsavedTestToJson(test);
    CompletedTest unidentified = test;
    unidentified.keptId.clear();
    return unsavedTestToJson(unidentified);
}

SaveOutcome UnsavedTestKeeper::save(const CompletedTest& test) {
    // Nothing kept, nothing to match: the usual save writes no JSON at all.
    if (m_files.isEmpty()) {
        SaveOutcome outcome = m_save(test);
        if (outcome.saved)
            return outcome;
        return keepFailed(matchKey(test), test, std::move(outcome));
    }
    // The JSON names the test: the same test retried has the same text.
    const QByteArray key = matchKey(test);
    const auto kept = m_files.constFind(key);
    SaveOutcome outcome;
    if (kept != m_files.cend() && test.keptId != kept->keptId) {
        // Stored under the identity its file carries, so a copy left behind is recognised.
        CompletedTest identified = test;
        identified.keptId = kept->keptId;
        outcome = m_save(identified);
    } else {
        outcome = m_save(test);
    }
    if (!outcome.saved)
        return keepFailed(key, test, std::move(outcome));
    if (kept != m_files.cend())
        QFile::remove(m_files.take(key).path);
    return outcome;
}

SaveOutcome UnsavedTestKeeper::keepFailed(const QByteArray& key, const CompletedTest& test,
                                          SaveOutcome outcome) {
    QString keepError;
    const bool kept = keepJson(key, test, &keepError);
    if (kept && outcome.refused) {
        // Trying it again cannot help: the file is left for the operator, and the queue lets go
        // of the test so that the tests behind it are stored. The file is tried again at the next
        // start, once the operator had a chance to mend what the database minds.
        const KeptFile file = m_files.take(key);
        outcome.setAside = true;
        outcome.error +=
            QLatin1Char('\n') +
            QCoreApplication::translate("kez::UnsavedTestKeeper",
                                        "The database refuses this test, so it is not tried again now: it "
                                        "is left in the file %1 for you to look at, and the tests after "
                                        "it are stored.")
                .arg(QDir::toNativeSeparators(file.path));
        return outcome;
    }
    if (!kept) {
        outcome.error +=
            QLatin1Char('\n') +
            QCoreApplication::translate("kez::UnsavedTestKeeper",
                                        "The test could not be saved to a file either (%1); it is kept "
                                        "in memory only.")
                .arg(keepError);
        return outcome;
    }
    outcome.error +=
        QLatin1Char('\n') +
        QCoreApplication::translate("kez::UnsavedTestKeeper",
                                    "The test was saved to the file %1 and goes into the database by "
                                    "itself once the database is back.")
            .arg(QDir::toNativeSeparators(m_files.value(key).path));
    return outcome;
}

bool UnsavedTestKeeper::keep(const CompletedTest& test) {
    QString error;
    return keepJson(matchKey(test), test, &error);
}

bool UnsavedTestKeeper::keepJson(const QByteArray& key, const CompletedTest& test, QString* error) {
    if (m_files.contains(key))
        return true;
    // The identity is given here, so that every later try of the test carries the file's.
    CompletedTest identified = test;
    if (identified.keptId.isEmpty())
        identified.keptId = newKeptTestId();
    const QString file = keepUnsavedTest(m_folder, identified, error);
    if (file.isEmpty())
        return false;
    m_files.insert(key, KeptFile{file, identified.keptId});
    return true;
}

std::vector<CompletedTest> UnsavedTestKeeper::takeKeptTests(QString* error, const Refusal& refusal) {
    std::vector<CompletedTest> tests;
    const QDir folder(m_folder);
    // Named by the time each test ended: name order is run order.
    for (const QString& name : folder.entryList({QStringLiteral("test-*.json")}, QDir::Files, QDir::Name)) {
        const QString path = folder.filePath(name);
        QString why;
        std::optional<CompletedTest> test = readKeptTestFile(path, &why);
        if (test && refusal) {
            why = refusal(*test);
            if (!why.isEmpty())
                test.reset();
        }
        if (!test) {
            if (error)
                *error += QStringLiteral("%1: %2\n").arg(QDir::toNativeSeparators(path), why);
            continue;
        }
        m_files.insert(matchKey(*test), KeptFile{path, test->keptId});
        tests.push_back(std::move(*test));
    }
    return tests;
}

} // namespace kez
