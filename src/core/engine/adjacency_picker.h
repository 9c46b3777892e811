#pragma once
// The 5 x 5 picker of the adjacent-light offset: circles Shape10 .. Shape34 in rows of five
// from the top left, each with its offset as hint ("-2, -2" .. "2, 2"); Shape22 is the origin.

#include <QString>
#include <optional>

namespace kez {

struct AdjacencyOffset {
    int dx = 1;
    int dy = 0;
    bool operator==(const AdjacencyOffset&) const = default;
};

inline constexpr int AdjacencyPickerFirstShape = 10; // Shape10
inline constexpr int AdjacencyPickerShapeCount = 25;

// Hint of picker circle 0..24 ("Origin" for the centre).
QString adjacencyHint(int circle);
// Offset of picker circle 0..24.
AdjacencyOffset adjacencyOffsetOfCircle(int circle);
// Picker circle 0..24 of an offset, or -1 outside -2..2.
int adjacencyCircleOf(const AdjacencyOffset& offset);
// The circle filled black for an offset: none (-1) for (0, 0), whose circle is the origin.
int filledAdjacencyCircle(const AdjacencyOffset& offset);
// Whether circle 0..24 lies in the outer ring (an offset of +-2), which the 32-light layouts hide.
bool isOuterRingCircle(int circle);

// Reads a circle's hint: "-1, 2" gives (-1, 2); nothing for text that is not such a hint.
std::optional<AdjacencyOffset> parseAdjacencyHint(const QString& hint);

// (0, 0) names the step's own light as its partner: a two-light step could never be struck.
inline bool pairsLightWithItself(const AdjacencyOffset& offset) {
    return offset.dx == 0 && offset.dy == 0;
}

// "X:1, Y:0", "X:-1, Y:2".
QString adjacencyOffsetText(const AdjacencyOffset& offset);

} // namespace kez
