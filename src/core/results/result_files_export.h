#pragma once
// Export Result(s) off the window's thread: one CSV file per selected test, each test's steps
// read on a database connection of its own and each file written whole. Run it on a worker
// thread (moveToThread, then run()); it reports each file and can be cancelled between files.

#include <QHash>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <vector>

namespace kez {

struct ResultFileJob {
    qint64 testId = 0;
    // The grid row's text under each standard heading.
    QHash<QString, QString> cells;
    QString path;
};

struct ResultFilesExportJob {
    QString databaseFile;
    std::vector<ResultFileJob> files;
    QString separator = QStringLiteral(", ");
    // Asked (on the export's thread) before a file that exists is replaced: false skips it.
    std::function<bool(const QString& path)> confirmOverwrite;
};

class ResultFilesExport : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Written, Cancelled, DatabaseFailed, FileFailed };

    explicit ResultFilesExport(ResultFilesExportJob job, QObject* parent = nullptr);

    // Stops before the next file; the files written so far are whole and stay. Any thread.
    void cancel() { m_cancelled = true; }
    // Runs on the export's thread after each file (tests hold the export there).
    void setBetweenFiles(std::function<void(qint64 done)> hook) { m_betweenFiles = std::move(hook); }

    Outcome outcome() const { return m_outcome; }
    const QString& error() const { return m_error; }
    qint64 filesDone() const { return m_done; }

public slots:
    void run();

signals:
    void progressed(qint64 done, qint64 total);
    void finished();

private:
    void export_(const QString& connection);

    ResultFilesExportJob m_job;
    std::atomic_bool m_cancelled = false;
    std::function<void(qint64)> m_betweenFiles;
    Outcome m_outcome = Outcome::Written;
    QString m_error;
    qint64 m_done = 0;
};

} // namespace kez
