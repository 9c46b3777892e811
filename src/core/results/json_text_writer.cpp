#include "results/json_text_writer.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstring>

namespace kez {

namespace {

// QJsonValue keeps a double that is a whole number this close to zero as an integer.
constexpr double WholeNumberLimit = 9007199254740992.0; // 2^53

char hexDigit(unsigned value) {
    return "0123456789abcdef"[value & 0xF];
}

} // namespace

void JsonTextWriter::indent() {
    m_out.append(4 * m_open.size(), ' ');
}

void JsonTextWriter::beginValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_open.isEmpty())
        return;
    // An element of an array: on a line of its own.
    if (m_open.back())
        m_out += ",\n";
    m_open.back() = true;
    indent();
}

void JsonTextWriter::open(char bracket) {
    beginValue();
    m_out += bracket;
    m_out += '\n';
    m_open.append(false);
}

void JsonTextWriter::close(char bracket) {
    const bool hadMembers = m_open.back();
    m_open.removeLast();
    if (hadMembers)
        m_out += '\n';
    indent();
    m_out += bracket;
    // The document's text ends with a line break after its outermost value.
    if (m_open.isEmpty())
        m_out += '\n';
}

void JsonTextWriter::beginObject() {
    open('{');
}

void JsonTextWriter::endObject() {
    close('}');
}

void JsonTextWriter::beginArray() {
    open('[');
}

void JsonTextWriter::endArray() {
    close(']');
}

void JsonTextWriter::key(QStringView name) {
    if (m_open.back())
        m_out += ",\n";
    m_open.back() = true;
    indent();
    quoted(name);
    m_out += ": ";
    m_afterKey = true;
}

void JsonTextWriter::string(QStringView text) {
    beginValue();
    quoted(text);
}

void JsonTextWriter::integer(qint64 value) {
    beginValue();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    m_out.append(digits, end - digits);
}

void JsonTextWriter::number(double value) {
    if (!std::isfinite(value))
        return null();
    if (std::fabs(value) <= WholeNumberLimit && std::trunc(value) == value)
        return integer(qint64(value));
    beginValue();
    // The shortest digits that read back the same double, as Qt writes them. Qt's choice
    // between the plain and the exponent form is left to Qt itself: its plain form of a large
    // number pads the shortest digits with zeros, where the standard library writes every digit.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    if (std::fabs(value) < WholeNumberLimit && !std::memchr(digits, 'e', end - digits))
        m_out.append(digits, end - digits);
    else
        m_out += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

void JsonTextWriter::null() {
    beginValue();
    m_out += "null";
}

void JsonTextWriter::quoted(QStringView text) {
    m_out += '"';
    const char16_t* c = text.utf16();
    const char16_t* const end = c + text.size();
    while (c < end) {
        // A run of characters that stand as they are, copied in one step.
        const char16_t* plain = c;
        while (plain < end && *plain >= 0x20 && *plain < 0x80 && *plain != u'"' && *plain != u'\\')
            ++plain;
        if (plain > c) {
            const qsizetype at = m_out.size();
            m_out.resize(at + (plain - c));
            char* out = m_out.data() + at;
            for (; c < plain; ++c)
                *out++ = char(*c);
            continue;
        }
        const char16_t u = *c++;
        if (u < 0x80) {
            m_out += '\\';
            switch (u) {
            case u'"':
                m_out += '"';
                break;
            case u'\\':
                m_out += '\\';
                break;
            case u'\b':
                m_out += 'b';
                break;
            case u'\f':
                m_out += 'f';
                break;
            case u'\n':
                m_out += 'n';
                break;
            case u'\r':
                m_out += 'r';
                break;
            case u'\t':
                m_out += 't';
                break;
            default:
                m_out += "u00";
                m_out += hexDigit(u >> 4);
                m_out += hexDigit(u);
            }
        } else if (u < 0x800) {
            m_out += char(0xC0 | (u >> 6));
            m_out += char(0x80 | (u & 0x3F));
        } else if (!QChar::isSurrogate(u)) {
            m_out += char(0xE0 | (u >> 12));
            m_out += char(0x80 | ((u >> 6) & 0x3F));
            m_out += char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && c < end && QChar::isLowSurrogate(*c)) {
            const char32_t code = QChar::surrogateToUcs4(u, *c++);
            m_out += char(0xF0 | (code >> 18));
            m_out += char(0x80 | ((code >> 12) & 0x3F));
            m_out += char(0x80 | ((code >> 6) & 0x3F));
            m_out += char(0x80 | (code & 0x3F));
        } else {
            // A surrogate without its partner is no character UTF-8 can hold: Qt escapes it.
            m_out += "\\u";
            m_out += hexDigit(u >> 12);
            m_out += hexDigit(u >> 8);
            m_out += hexDigit(u >> 4);
            m_out += hexDigit(u);
        }
    }
    m_out += '"';
}

} // namespace kez
