/*
 * Converts between a picker circle 0..24 and its offset by reading the 5 x 5 grid row by row:
 * column minus 2 is dx and row minus 2 is dy. It also writes a circle's hint text and reads it
 * back. Circle 12 is the centre (0, 0); its hint is "Origin" and it is never filled. The parser
 * accepts only the exact single-digit form the hint writer produces, so a hint reads back to the
 * offset it was written from.
 */
#include "adjacency_picker.h"

#include <cstdlib>

namespace kez {

namespace {

constexpr int CentreCircle = 12;

// A "-" followed by a digit, or a digit, starting at `pos`; returns the value and the length.
std::optional<std::pair<int, int>> readSignedDigit(const QString& text, int pos) {
    bool negative = false;
    if (pos < text.size() && text[pos] == QLatin1Char('-')) {
        negative = true;
        ++pos;
    }
    if (pos >= text.size() || !text[pos].isDigit())
        return std::nullopt;
    const int digit = text[pos].digitValue();
    // Only one digit is read, which is enough for -2..2. The length includes the sign, so "-2"
    // gives (-2, 2).
    return std::make_pair(negative ? -digit : digit, negative ? 2 : 1);
}

} // namespace

QString adjacencyHint(int circle) {
    if (circle == CentreCircle)
        return QStringLiteral("Origin");
    const AdjacencyOffset offset = adjacencyOffsetOfCircle(circle);
    return QStringLiteral("%1, %2").arg(offset.dx).arg(offset.dy);
}

AdjacencyOffset adjacencyOffsetOfCircle(int circle) {
    // Circle 7 gives 7 % 5 - 2 = 0 and 7 / 5 - 2 = -1, that is (0, -1).
    return AdjacencyOffset{circle % 5 - 2, circle / 5 - 2};
}

int adjacencyCircleOf(const AdjacencyOffset& offset) {
    if (offset.dx < -2 || offset.dx > 2 || offset.dy < -2 || offset.dy > 2)
        return -1;
    // The inverse of adjacencyOffsetOfCircle: (1, 2) gives 4 * 5 + 3 = 23.
    return (offset.dy + 2) * 5 + (offset.dx + 2);
}

int filledAdjacencyCircle(const AdjacencyOffset& offset) {
    const int circle = adjacencyCircleOf(offset);
    return circle == CentreCircle ? -1 : circle;
}

bool isOuterRingCircle(int circle) {
    const AdjacencyOffset offset = adjacencyOffsetOfCircle(circle);
    return std::abs(offset.dx) == 2 || std::abs(offset.dy) == 2;
}

std::optional<AdjacencyOffset> parseAdjacencyHint(const QString& hint) {
    const auto dx = readSignedDigit(hint, 0);
    if (!dx)
        return std::nullopt;
    // The second number follows ", " after the first.
    const int secondAt = dx->second + 2;
    // The separator is checked right after the first number: in "-1, 2" it is at index 2.
    if (hint.mid(dx->second, 2) != QStringLiteral(", "))
        return std::nullopt;
    const auto dy = readSignedDigit(hint, secondAt);
    // The text must end just after the second number, so "1, 23" and "1, 2x" give nothing.
    if (!dy || secondAt + dy->second != hint.size())
        return std::nullopt;
    return AdjacencyOffset{dx->first, dy->first};
}

QString adjacencyOffsetText(const AdjacencyOffset& offset) {
    return QStringLiteral("X:%1, Y:%2").arg(offset.dx).arg(offset.dy);
}

} // namespace kez
