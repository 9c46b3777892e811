#include "keeping/unsaved_test_keeper.h"

#include "keeping/unsaved_tests.h"

#include <QDir>
#include <QFile>

namespace kez {

UnsavedTestKeeper::UnsavedTestKeeper(QString folder, SaveCoordinator::SaveFunction save)
    : m_folder(std::move(folder)), m_save(std::move(save)) {}

SaveOutcome UnsavedTestKeeper::save(const CompletedTest& test) {
    SaveOutcome outcome = m_save(test);
    // Nothing kept, nothing to match: the usual save writes no JSON at all.
    if (outcome.saved && m_files.isEmpty())
        return outcome;
    // The JSON names the test: the same test retried has the same text.
    const QByteArray json = unsavedTestToJson(test);
    if (outcome.saved) {
        const QString file = m_files.take(json);
        if (!file.isEmpty())
            QFile::remove(file);
        return outcome;
    }
    QString keepError;
    if (!keepJson(json, test, &keepError)) {
        outcome.error += QStringLiteral("\n测试也无法保存到文件（%1），只保留在内存中。").arg(keepError);
        return outcome;
    }
    outcome.error += QStringLiteral("\n测试已保存到文件 %1，数据库恢复后会自动存入。")
                         .arg(QDir::toNativeSeparators(m_files.value(json)));
    return outcome;
}

bool UnsavedTestKeeper::keep(const CompletedTest& test) {
    QString error;
    return keepJson(unsavedTestToJson(test), test, &error);
}

bool UnsavedTestKeeper::keepJson(const QByteArray& json, const CompletedTest& test, QString* error) {
    if (m_files.contains(json))
        return true;
    const QString file = keepUnsavedTest(m_folder, test, error);
    if (file.isEmpty())
        return false;
    m_files.insert(json, file);
    return true;
}

std::vector<CompletedTest> UnsavedTestKeeper::takeKeptTests(QString* error) {
    std::vector<CompletedTest> tests;
    const QDir folder(m_folder);
    // Named by the time each test ended: name order is run order.
    for (const QString& name : folder.entryList({QStringLiteral("test-*.json")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        QString why;
        std::optional<CompletedTest> test;
        if (file.open(QIODevice::ReadOnly))
            test = unsavedTestFromJson(file.readAll(), &why);
        else
            why = file.errorString();
        if (!test) {
            if (error)
                *error += QStringLiteral("%1: %2\n").arg(QDir::toNativeSeparators(file.fileName()), why);
            continue;
        }
        m_files.insert(unsavedTestToJson(*test), file.fileName());
        tests.push_back(std::move(*test));
    }
    return tests;
}

} // namespace kez
