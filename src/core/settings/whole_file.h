#pragma once
// The one way the programs write a file (settings, kept tests, exports, reports): whole or not
// at all. The bytes go to a temporary file beside the target, which is renamed over it only
// when every byte is on the disk; on any failure the earlier file stays as it was.
//
// A QSaveFile alone is not enough: its write() only fills a buffer, the buffer is flushed inside
// commit(), and Qt 6.4 renames the file even when that flush failed (a full disk leaves an empty
// file in place of the old one). So the file is opened unbuffered, every write is checked until
// all of it is taken, and the data is flushed and synced before the rename.

#include <QByteArray>
#include <QString>
#include <memory>

class QSaveFile;

namespace kez {

class WholeFileWriter {
public:
    WholeFileWriter();
    // An uncommitted file is dropped: the target stays as it was.
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // False, with the cause in cause(), when the temporary file cannot be made (the folder must
    // exist).
    bool open(const QString& path);
    // False once any write has failed; later writes are ignored and commit() fails.
    bool write(const QByteArray& bytes);
    // Makes the file appear whole; false (nothing replaced) with the cause in cause().
    bool commit();

    QString path() const { return m_path; }
    // Why the last open, write or commit failed, as the system tells it ("No space left on
    // device", "File too large").
    QString cause() const { return m_cause; }
    // "Cannot write "<path>": <cause>", for the operator.
    QString failureText() const;

private:
    void fail(const QString& cause);

    QString m_path;
    QString m_cause;
    std::unique_ptr<QSaveFile> m_file;
};

// Writes `bytes` to `path` whole or not at all. The folder must exist. On failure returns false
// with a message that names the file and the cause in *error.
bool writeFileWhole(const QString& path, const QByteArray& bytes, QString* error);

} // namespace kez
