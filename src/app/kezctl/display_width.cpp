#include "display_width.h"

namespace kez {

namespace {

// The wide and fullwidth blocks of the East Asian Width property: Hangul, the CJK scripts,
// punctuation and compatibility forms, fullwidth forms, the pictographs terminals draw wide.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || c == 0x2329 || c == 0x232A ||
           (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE10 && c <= 0xFE19) || (c >= 0xFE30 && c <= 0xFE6F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x2FFFD) || (c >= 0x30000 && c <= 0x3FFFD);
}

// The terminal columns of one character: combining marks, format and control characters take
// none, East Asian wide and fullwidth characters two, every other character one.
int columnsOf(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Other_Control:
        return 0;
    default:
        return isWide(c) ? 2 : 1;
    }
}

// The code point at text[*i], moving *i past it (a surrogate pair is one character).
char32_t nextCodePoint(const QString& text, qsizetype* i) {
    const QChar first = text[(*i)++];
    if (first.isHighSurrogate() && *i < text.size() && text[*i].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[(*i)++]);
    return first.unicode();
}

} // namespace

QString fitToWidth(const QString& text, int width) {
    int used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        qsizetype next = end;
        const int columns = columnsOf(nextCodePoint(text, &next));
        if (used + columns > width)
            break;
        used += columns;
        end = next;
    }
    return text.left(end) + QString(width - used, QLatin1Char(' '));
}

} // namespace kez
