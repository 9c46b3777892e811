#include "csv_writer.h"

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

CsvFileWriter::CsvFileWriter(QString separator) : m_writer(std::move(separator)) {}
CsvFileWriter::~CsvFileWriter() = default;

bool CsvFileWriter::open(const QString& path, QString* error) {
    m_pending.clear();
    m_file = std::make_unique<WholeFileWriter>();
    if (m_file->open(path))
        return true;
    if (error)
        *error = m_file->failureText();
    m_file.reset();
    return false;
}

void CsvFileWriter::addLine(const QStringList& values) {
    if (!m_file)
        return;
    m_pending += m_writer.line(values).toUtf8();
    // Written in blocks: a few hundred kilobytes at a time, not one call per line. A failed
    // write is remembered by the file and reported at commit().
    if (m_pending.size() >= 256 * 1024) {
        m_file->write(m_pending);
        m_pending.clear();
    }
}

bool CsvFileWriter::commit(QString* error) {
    if (!m_file)
        return false;
    const bool written = m_file->write(m_pending) && m_file->commit();
    m_pending.clear();
    if (!written && error)
        *error = m_file->failureText();
    m_file.reset();
    return written;
}

} // namespace kez
