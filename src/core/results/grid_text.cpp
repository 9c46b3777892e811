#include "results/grid_text.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstring>

namespace kez {

namespace {

int numberChars(double value, char* text) {
    if (value == 0) {
        *text = '0';
        return 1;
    }
    // Most values (the statement's rounded hit rates) are their own rounding: their shortest text
    // has three decimals at most. Below 2^42 a double lies within 0.0005 of that text, so
    // rounding it to three decimals gives that text back. The text with an exponent is left to
    // Qt, whose choice of form it is.
    if (std::fabs(value) < 1e12) {
        const char* end = std::to_chars(text, text + GridCellCharsSize, value).ptr;
        if (!std::memchr(text, 'e', end - text)) {
            const auto* point = static_cast<const char*>(std::memchr(text, '.', end - text));
            if (!point || end - point - 1 <= 3)
                return int(end - text);
        }
    }
    // Rounded in decimal, then written as the shortest text that reads back the same double:
    // exactly what the grid shows for the statement's ROUND(x, 3). At most 24 characters
    // ("-1.2345678901234567e-308"): Qt writes a number plain only when that is not longer.
    const double rounded = QString::number(value, 'f', 3).toDouble();
    const QByteArray shortest = QByteArray::number(rounded, 'g', QLocale::FloatingPointShortest);
    std::memcpy(text, shortest.constData(), shortest.size());
    return int(shortest.size());
}

int colourChars(qint64 stored, char* text) {
    const auto v = static_cast<quint32>(stored);
    char* end = std::to_chars(text, text + 3, v & 0xFF).ptr;
    *end++ = ':';
    end = std::to_chars(end, end + 3, (v >> 8) & 0xFF).ptr;
    *end++ = ':';
    end = std::to_chars(end, end + 3, (v >> 16) & 0xFF).ptr;
    return int(end - text);
}

} // namespace

QString gridNumberText(double value) {
    char text[GridCellCharsSize];
    return QString::fromLatin1(text, numberChars(value, text));
}

int gridCellChars(const QVariant& value, bool colour, char* text) {
    if (value.isNull())
        return 0;
    if (colour)
        return colourChars(value.toLongLong(), text);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberChars(value.toDouble(), text);
    case QMetaType::LongLong:
    case QMetaType::Int:
        return int(std::to_chars(text, text + GridCellCharsSize, value.toLongLong()).ptr - text);
    default:
        return -1;
    }
}

QString gridCellText(const QVariant& value, bool colour) {
    if (value.isNull())
        return {};
    char text[GridCellCharsSize];
    const int length = gridCellChars(value, colour, text);
    return length >= 0 ? QString::fromLatin1(text, length) : value.toString();
}

} // namespace kez
