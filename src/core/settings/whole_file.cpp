#include "whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kez {

namespace {

// Qt reports a short write without a cause; the disk is full or the file at its size limit.
QString causeOf(const QSaveFile& file) {
    const QString text = file.errorString();
    if (file.error() == QFileDevice::NoError || text.isEmpty() || text == QLatin1String("Unknown error"))
        return QCoreApplication::translate("kez::WholeFileWriter",
                                           "the disk did not take the whole file (is it full?)");
    return text;
}

} // namespace

WholeFileWriter::WholeFileWriter() = default;

WholeFileWriter::~WholeFileWriter() {
    if (m_file)
        m_file->cancelWriting();
}

void WholeFileWriter::fail(const QString& cause) {
    if (m_cause.isEmpty())
        m_cause = cause;
}

bool WholeFileWriter::open(const QString& path) {
    m_path = path;
    m_cause.clear();
    m_file = std::make_unique<QSaveFile>(path);
    // Unbuffered: each write reaches the disk, so a failure shows at the write that caused it.
    if (m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    fail(m_file->errorString());
    m_file.reset();
    return false;
}

bool WholeFileWriter::write(const QByteArray& bytes) {
    if (!m_file || !m_cause.isEmpty())
        return false;
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    // A write may take only part (the disk filled up on the way); the next one then says why.
    while (left > 0) {
        const qint64 taken = m_file->write(data, left);
        if (taken <= 0) {
            fail(causeOf(*m_file));
            return false;
        }
        data += taken;
        left -= taken;
    }
    return true;
}

bool WholeFileWriter::commit() {
    if (!m_file) {
        fail(QCoreApplication::translate("kez::WholeFileWriter", "the file was not opened"));
        return false;
    }
    bool written = m_cause.isEmpty();
    if (written && (!m_file->flush() || m_file->error() != QFileDevice::NoError)) {
        fail(causeOf(*m_file));
        written = false;
    }
    // A file system that reserves space late (a network share) reports a full disk only here.
    // Some cannot sync at all (EINVAL); that is no failure of this file.
    if (written && ::fsync(m_file->handle()) != 0 && errno != EINVAL) {
        fail(QString::fromLocal8Bit(std::strerror(errno)));
        written = false;
    }
    if (written && !m_file->commit()) {
        fail(m_file->errorString());
        written = false;
    }
    if (!written)
        m_file->cancelWriting();
    m_file.reset();
    return written;
}

QString WholeFileWriter::failureText() const {
    return QCoreApplication::translate("kez::WholeFileWriter", "Cannot write \"%1\": %2")
        .arg(QDir::toNativeSeparators(m_path), m_cause);
}

bool writeFileWhole(const QString& path, const QByteArray& bytes, QString* error) {
    WholeFileWriter file;
    const bool written = file.open(path) && file.write(bytes) && file.commit();
    if (!written && error)
        *error = file.failureText();
    return written;
}

} // namespace kez
