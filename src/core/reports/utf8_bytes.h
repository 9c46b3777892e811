#pragma once
// UTF-8 written by hand into a byte buffer, byte for byte as QString::toUtf8() writes it: the
// CSV and JSON writers of long listings encode their texts this way, without a QByteArray per text.

#include <QChar>

namespace kez {

// Writes at `at` the UTF-8 bytes of the character that starts with the UTF-16 unit `u` (0x80 or
// above); the low half of a surrogate pair is taken from `next`, which then moves past it.
// Returns where the bytes end, or nullptr for a surrogate without its partner, which UTF-8
// cannot hold: each writer puts its own stand-in there.
template <typename Char> char* writeUtf8(char* at, char16_t u, const Char*& next, const Char* end) {
    if (u < 0x800) {
        *at++ = char(0xC0 | (u >> 6));
        *at++ = char(0x80 | (u & 0x3F));
        return at;
    }
    if (!QChar::isSurrogate(u)) {
        *at++ = char(0xE0 | (u >> 12));
        *at++ = char(0x80 | ((u >> 6) & 0x3F));
        *at++ = char(0x80 | (u & 0x3F));
        return at;
    }
    if (QChar::isHighSurrogate(u) && next < end && QChar::isLowSurrogate(*next)) {
        const char32_t code = QChar::surrogateToUcs4(u, char16_t(*next++));
        *at++ = char(0xF0 | (code >> 18));
        *at++ = char(0x80 | ((code >> 12) & 0x3F));
        *at++ = char(0x80 | ((code >> 6) & 0x3F));
        *at++ = char(0x80 | (code & 0x3F));
        return at;
    }
    return nullptr;
}

} // namespace kez
