#include "csv_writer.h"

#include "reports/utf8_bytes.h"

#include <cstring>

namespace kez {

CsvLineWriter::CsvLineWriter(QString separator) : m_separator(std::move(separator)) {
    m_separatorChar = m_separator.isEmpty() ? QChar(u',') : m_separator.front();
    m_replacementChar = m_separatorChar == u';' ? QChar(u',') : QChar(u';');
    m_separatorUtf8 = m_separator.toUtf8();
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

void CsvLineWriter::appendLine(QByteArray& out, const QStringList& values) const {
    for (qsizetype i = 0; i < values.size(); ++i)
        appendField(out, values[i], i == 0);
    appendLineEnd(out);
}

void CsvLineWriter::appendField(QByteArray& out, QStringView value, bool first) const {
    appendSafe(out, !first, value.utf16(), value.utf16() + value.size());
}

void CsvLineWriter::appendField(QByteArray& out, QLatin1StringView value, bool first) const {
    const auto* latin1 = reinterpret_cast<const uchar*>(value.data());
    appendSafe(out, !first, latin1, latin1 + value.size());
}

template <typename Char>
void CsvLineWriter::appendSafe(QByteArray& out, bool separated, const Char* c, const Char* end) const {
    // field(value).toUtf8() in one pass: a line break (CR LF counting as one) and the line and
    // paragraph separators become a blank, the separator's character the other one's, and a
    // surrogate without its partner the '?' that toUtf8() writes for it. Room for the separator
    // and the longest form (three bytes a character) is made first, what is left cut off after.
    const char16_t separator = m_separatorChar.unicode();
    const char replacement = char(m_replacementChar.unicode());
    const qsizetype start = out.size();
    out.resize(start + m_separatorUtf8.size() + 3 * (end - c));
    char* bytes = out.data() + start;
    if (separated) {
        std::memcpy(bytes, m_separatorUtf8.constData(), m_separatorUtf8.size());
        bytes += m_separatorUtf8.size();
    }
    while (c < end) {
        const char16_t u = *c++;
        if (u < 0x80 && u != u'\r' && u != u'\n' && u != separator) {
            *bytes++ = char(u);
        } else if (u == u'\r' || u == u'\n' || u == 0x2028 || u == 0x2029) {
            if (u == u'\r' && c < end && *c == u'\n')
                ++c;
            *bytes++ = ' ';
        } else if (u == separator) {
            *bytes++ = replacement;
        } else if (char* written = writeUtf8(bytes, u, c, end)) {
            bytes = written;
        } else {
            *bytes++ = '?';
        }
    }
    out.truncate(bytes - out.constData());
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
    m_writer.appendLine(m_pending, values);
    writeFullBlock();
}

void CsvFileWriter::endLine() {
    CsvLineWriter::appendLineEnd(m_pending);
    writeFullBlock();
}

void CsvFileWriter::writeFullBlock() {
    // Written in blocks: a few hundred kilobytes at a time, not one call per line. A failed
    // write is remembered by the file and reported at commit().
    if (m_pending.size() < 256 * 1024)
        return;
    if (m_file)
        m_file->write(m_pending);
    m_pending.truncate(0); // keeps its capacity for the next block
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
