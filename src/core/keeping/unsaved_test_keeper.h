#pragma once
// The trainer's save with a file behind it: a finished test the database refuses (a server that
// cannot be reached, a locked file) is written to the unsaved-tests folder at once, so that it
// survives the trainer closing or the machine going down; once it is stored, its file goes.
// The bench's save queue (SaveCoordinator) keeps the order and the retries; this class only
// keeps the files in step with it (connect keep() with SaveCoordinator::setUnsavedKeeper).

#include "engine/save_coordinator.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

namespace kez {

class UnsavedTestKeeper {
public:
    UnsavedTestKeeper(QString folder, SaveCoordinator::SaveFunction save);

    // Stores the test; when that fails, the test is also kept as a file (once) and the error
    // says where. A test kept earlier is stored with its file's identity and loses its file when
    // it is stored (or found stored already). A test the database refuses for its own values
    // (SaveOutcome::refused) is set aside once it is in its file: the file is left for the
    // operator (and tried again at the next start), and the outcome says so (setAside).
    SaveOutcome save(const CompletedTest& test);

    // Keeps a test that waits to be stored as a file, unless it already is. False when the file
    // could not be written.
    bool keep(const CompletedTest& test);

    // The tests kept by an earlier run (of the trainer or of kezctl run), oldest first, so the
    // bench can store them first; their files go as each is stored. A file that is not a kept
    // test (readKeptTestFile), or whose test `refusal` refuses (the reason; see
    // kept_test_check.h), is left alone and named in *error.
    using Refusal = std::function<QString(const CompletedTest&)>;
    std::vector<CompletedTest> takeKeptTests(QString* error, const Refusal& refusal = {});

    // Tests kept as files and not stored yet.
    int keptCount() const { return int(m_files.size()); }

private:
    struct KeptFile {
        QString path;
        QString keptId;
    };
    // The test's JSON without its identity: the bench's queue holds the test as it ended.
    static QByteArray matchKey(const CompletedTest& test);
    // Keeps a test whose save failed as a file, and says so in the outcome's error.
    SaveOutcome keepFailed(const QByteArray& key, const CompletedTest& test, SaveOutcome outcome);
    bool keepJson(const QByteArray& key, const CompletedTest& test, QString* error);

    QString m_folder;
    SaveCoordinator::SaveFunction m_save;
    QHash<QByteArray, KeptFile> m_files; // matchKey -> its file
};

} // namespace kez
