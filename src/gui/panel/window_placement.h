#pragma once
// Where the bench and the Virtual Panel window go on a screen: side by side and centred
// together when both fit, else the bench at the left edge and the panel window at the right
// edge, over the bench's right-hand part. Neither ever reaches past the screen's available
// area; a panel window taller or wider than that area is given the area's size (its panels
// shrink to fit).

#include <QList>
#include <QRect>
#include <QSize>

namespace kez {

struct WindowPlaces {
    QRect bench;  // frame geometry
    QRect panels; // frame geometry
};

WindowPlaces placeBenchAndPanels(const QRect& available, const QSize& benchFrame, const QSize& panelsFrame,
                                 int gap = 8);

// Where a panel window (frame) goes beside test benches already on the screen: where it covers
// none of the benches (full size if it can, else squeezed to no less than smallestSide on
// either side); on a screen too small for that, where it covers the least of the benches'
// results (their grids and summaries), then the least of the benches. Among equal places the
// larger window wins, then the earlier of: at the right of the benches, below them, at their
// left, at the screen's edges. Always within `available`.
QRect placeClearOfBenches(const QRect& available, const QSize& wanted, const QList<QRect>& benches,
                          const QList<QRect>& results, int smallestSide = 200);

// Two benches side by side with their Virtual Panel windows, as frames. The benches stand at
// the screen's top, the first at the left; each panel window goes, of these places, where its
// panels are drawn largest (clear of the benches wins a close call): at the benches' right (the
// first window above the second), below its own bench, or over the other bench's panel picture
// and legend, which a coach need not read while the panel windows show the same lights. A panel
// window never covers a bench's controls or results, nor the other panel window; it is never
// smaller than `panelsSmallest` nor larger than `panelsWanted`.
struct TwoBenchPlaces {
    QRect firstBench;
    QRect secondBench;
    QRect firstPanels;
    QRect secondPanels;
};

// `picture` is where a bench's panel picture and legend stand within its frame (the same on
// both benches: the second bench keeps the first's left-hand column).
TwoBenchPlaces placeTwoBenches(const QRect& available, const QSize& firstBench, const QSize& secondBench,
                               const QRect& picture, const QSize& panelsWanted, const QSize& panelsSmallest);

} // namespace kez
