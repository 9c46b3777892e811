#include "csv_writer.h"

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
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += m_separatorUtf8;
        appendField(out, values[i]);
    }
    out += "\r\n";
}

void CsvLineWriter::appendField(QByteArray& out, QStringView value) const {
    // field(value).toUtf8() in one pass: a line break (CR LF counting as one) and the line and
    // paragraph separators become a blank, the separator's character the other one's, and a
    // surrogate without its partner the '?' that toUtf8() writes for it.
    const char16_t separator = m_separatorChar.unicode();
    const char16_t* c = value.utf16();
    const char16_t* const end = c + value.size();
    while (c < end) {
        // A run of characters that stand as they are, copied in one step.
        const char16_t* plain = c;
        while (plain < end && *plain < 0x80 && *plain != u'\r' && *plain != u'\n' && *plain != separator)
            ++plain;
        if (plain > c) {
            const qsizetype at = out.size();
            out.resize(at + (plain - c));
            char* bytes = out.data() + at;
            for (; c < plain; ++c)
                *bytes++ = char(*c);
            continue;
        }
        const char16_t u = *c++;
        if (u == u'\r' || u == u'\n' || u == 0x2028 || u == 0x2029) {
            if (u == u'\r' && c < end && *c == u'\n')
                ++c;
            out += ' ';
        } else if (u == separator) {
            out += char(m_replacementChar.unicode());
        } else if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else if (!QChar::isSurrogate(u)) {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && c < end && QChar::isLowSurrogate(*c)) {
            const char32_t code = QChar::surrogateToUcs4(u, *c++);
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += '?';
        }
    }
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
    m_writer.appendLine(m_pending, values);
    // Written in blocks: a few hundred kilobytes at a time, not one call per line. A failed
    // write is remembered by the file and reported at commit().
    if (m_pending.size() >= 256 * 1024) {
        m_file->write(m_pending);
        m_pending.truncate(0); // keeps its capacity for the next block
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
