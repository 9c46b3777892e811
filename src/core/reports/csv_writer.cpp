#include "csv_writer.h"

#include <QSaveFile>

namespace kez {

CsvLineWriter::CsvLineWriter(QString separator) : m_separator(std::move(separator)) {
    m_separatorChar = m_separator.isEmpty() ? QChar(u',') : m_separator.front();
    m_replacementChar = m_separatorChar == u';' ? QChar(u',') : QChar(u';');
}

QString CsvLineWriter::field(const QString& value) const {
    QString cleaned = value;
    cleaned.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : cleaned) {
        if (c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029))
            c = u' ';
        else if (c == m_separatorChar)
            c = m_replacementChar;
    }
    return cleaned;
}

QString CsvLineWriter::line(const QStringList& values) const {
    QString text;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += m_separator;
        text += field(values[i]);
    }
    return text + QStringLiteral("\r\n");
}

struct CsvFileWriter::File {
    explicit File(const QString& path) : file(path) {}
    QSaveFile file;
    QByteArray pending;
    bool failed = false;
};

CsvFileWriter::CsvFileWriter(QString separator) : m_writer(std::move(separator)) {}
CsvFileWriter::~CsvFileWriter() {
    if (m_file)
        m_file->file.cancelWriting();
}

bool CsvFileWriter::open(const QString& path, QString* error) {
    m_file = std::make_unique<File>(path);
    if (m_file->file.open(QIODevice::WriteOnly))
        return true;
    if (error)
        *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, m_file->file.errorString());
    m_file.reset();
    return false;
}

void CsvFileWriter::addLine(const QStringList& values) {
    if (!m_file || m_file->failed)
        return;
    m_file->pending += m_writer.line(values).toUtf8();
    // Written in blocks: a few hundred kilobytes at a time, not one call per line.
    if (m_file->pending.size() >= 256 * 1024) {
        m_file->failed = m_file->file.write(m_file->pending) != m_file->pending.size();
        m_file->pending.clear();
    }
}

bool CsvFileWriter::commit(QString* error) {
    if (!m_file)
        return false;
    const QString path = m_file->file.fileName();
    bool written = !m_file->failed && m_file->file.write(m_file->pending) == m_file->pending.size();
    written = written && m_file->file.commit();
    if (!written) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, m_file->file.errorString());
        m_file->file.cancelWriting();
    }
    m_file.reset();
    return written;
}

bool writeFileWhole(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace kez
