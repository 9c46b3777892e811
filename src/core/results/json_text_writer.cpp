#include "results/json_text_writer.h"

#include "reports/utf8_bytes.h"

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

char* escaped(char* at, char16_t u) {
    *at++ = '\\';
    *at++ = 'u';
    *at++ = hexDigit(u >> 12);
    *at++ = hexDigit(u >> 8);
    *at++ = hexDigit(u >> 4);
    *at++ = hexDigit(u);
    return at;
}

// The longest form of a quoted text: six bytes a UTF-16 unit ("\u001f") and the quotes.
qsizetype quotedRoom(QStringView text) {
    return 2 + 6 * text.size();
}

// `text` in quotes, escaped as Qt escapes it, written at `at`; where it ends.
char* quoted(char* at, QStringView text) {
    *at++ = '"';
    const char16_t* c = text.utf16();
    const char16_t* const end = c + text.size();
    while (c < end) {
        const char16_t u = *c++;
        if (u >= 0x20 && u < 0x80 && u != u'"' && u != u'\\') {
            *at++ = char(u);
        } else if (u < 0x80) {
            const char shortForm = u == u'"'    ? '"'
                                   : u == u'\\' ? '\\'
                                   : u == u'\b' ? 'b'
                                   : u == u'\f' ? 'f'
                                   : u == u'\n' ? 'n'
                                   : u == u'\r' ? 'r'
                                   : u == u'\t' ? 't'
                                                : 0;
            if (shortForm) {
                *at++ = '\\';
                *at++ = shortForm;
            } else {
                at = escaped(at, u);
            }
        } else if (char* written = writeUtf8(at, u, c, end)) {
            at = written;
        } else {
            // A surrogate without its partner is no character UTF-8 can hold: Qt escapes it.
            at = escaped(at, u);
        }
    }
    *at++ = '"';
    return at;
}

} // namespace

// Each piece of text is written into room made for its longest form at the end of the buffer,
// and what it did not use is cut off after: one resize for a piece, not one append a byte.
char* JsonTextWriter::room(qsizetype bytes) {
    const qsizetype at = m_out.size();
    m_out.resize(at + bytes);
    return m_out.data() + at;
}

void JsonTextWriter::endAt(const char* end) {
    m_out.truncate(end - m_out.constData());
}

char* JsonTextWriter::newMember(char* at) {
    if (m_open.back()) {
        *at++ = ',';
        *at++ = '\n';
    }
    m_open.back() = true;
    const qsizetype indent = 4 * m_open.size();
    std::memset(at, ' ', indent);
    return at + indent;
}

char* JsonTextWriter::beginValue(qsizetype bytes) {
    if (m_afterKey || m_open.isEmpty()) {
        m_afterKey = false;
        return room(bytes);
    }
    // An element of an array: on a line of its own.
    return newMember(room(2 + 4 * m_open.size() + bytes));
}

void JsonTextWriter::open(char bracket) {
    char* at = beginValue(2);
    *at++ = bracket;
    *at++ = '\n';
    endAt(at);
    m_open.append(false);
}

void JsonTextWriter::close(char bracket) {
    const bool hadMembers = m_open.back();
    m_open.removeLast();
    const qsizetype indent = 4 * m_open.size();
    char* at = room(3 + indent);
    if (hadMembers)
        *at++ = '\n';
    std::memset(at, ' ', indent);
    at += indent;
    *at++ = bracket;
    // The document's text ends with a line break after its outermost value.
    if (m_open.isEmpty())
        *at++ = '\n';
    endAt(at);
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
    char* at = newMember(room(2 + 4 * m_open.size() + quotedRoom(name) + 2));
    at = quoted(at, name);
    *at++ = ':';
    *at++ = ' ';
    endAt(at);
    m_afterKey = true;
}

void JsonTextWriter::string(QStringView text) {
    endAt(quoted(beginValue(quotedRoom(text)), text));
}

void JsonTextWriter::integer(qint64 value) {
    constexpr int Digits = 20; // "-9223372036854775808"
    char* at = beginValue(Digits);
    endAt(std::to_chars(at, at + Digits, value).ptr);
}

bool JsonTextWriter::keepsAsInteger(double value) {
    return std::fabs(value) <= WholeNumberLimit && std::trunc(value) == value;
}

void JsonTextWriter::number(double value) {
    if (!std::isfinite(value))
        return null();
    if (keepsAsInteger(value))
        return integer(qint64(value));
    // The shortest digits that read back the same double, as Qt writes them. Qt's choice
    // between the plain and the exponent form is left to Qt itself: its plain form of a large
    // number pads the shortest digits with zeros, where the standard library writes every digit.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    QByteArray qtForm;
    const char* text = digits;
    qsizetype length = end - digits;
    if (std::fabs(value) >= WholeNumberLimit || std::memchr(digits, 'e', length)) {
        qtForm = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
        text = qtForm.constData();
        length = qtForm.size();
    }
    char* at = beginValue(length);
    std::memcpy(at, text, length);
    endAt(at + length);
}

void JsonTextWriter::null() {
    char* at = beginValue(4);
    std::memcpy(at, "null", 4);
    endAt(at + 4);
}

} // namespace kez
