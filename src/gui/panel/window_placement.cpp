#include "panel/window_placement.h"

#include <algorithm>
#include <tuple>

namespace kez {

WindowPlaces placeBenchAndPanels(const QRect& available, const QSize& benchFrame, const QSize& panelsFrame,
                                 int gap) {
    const QSize panels = panelsFrame.boundedTo(available.size());
    const QSize bench = benchFrame;
    WindowPlaces places;
    const int together = bench.width() + gap + panels.width();
    int benchLeft = available.left();
    int panelsLeft = available.left() + available.width() - panels.width();
    if (together <= available.width()) {
        benchLeft = available.left() + (available.width() - together) / 2;
        panelsLeft = benchLeft + bench.width() + gap;
    }
    const int height = std::max(bench.height(), panels.height());
    const int top = available.top() + std::max(0, (available.height() - height) / 2);
    places.bench = QRect(QPoint(benchLeft, top), bench);
    places.panels = QRect(QPoint(panelsLeft, top), panels);
    return places;
}

namespace {

qint64 coveredArea(const QRect& window, const QList<QRect>& rects) {
    qint64 area = 0;
    for (const QRect& rect : rects) {
        const QRect overlap = window.intersected(rect);
        if (!overlap.isEmpty())
            area += qint64(overlap.width()) * overlap.height();
    }
    return area;
}

// Moves a rectangle no larger than `available` into it.
QRect keptWithin(QRect rect, const QRect& available) {
    rect.moveLeft(std::clamp(rect.left(), available.left(), available.right() + 1 - rect.width()));
    rect.moveTop(std::clamp(rect.top(), available.top(), available.bottom() + 1 - rect.height()));
    return rect;
}

} // namespace

QRect placeClearOfBenches(const QRect& available, const QSize& wanted, const QList<QRect>& benches,
                          const QList<QRect>& results, int smallestSide) {
    const QSize full = wanted.boundedTo(available.size());
    QRect all;
    for (const QRect& bench : benches)
        all = all.united(bench);
    if (all.isEmpty())
        all = QRect(available.topLeft(), QSize(1, 1));

    // The sizes to try: the whole window, and squeezed into the room beside the benches.
    QList<QSize> sizes{full};
    const int roomRight = available.right() - all.right();
    const int roomLeft = all.left() - available.left();
    const int roomBelow = available.bottom() - all.bottom();
    for (int room : {roomRight, roomLeft})
        if (room >= smallestSide && room < full.width())
            sizes.append(QSize(room, full.height()));
    if (roomBelow >= smallestSide && roomBelow < full.height())
        sizes.append(QSize(full.width(), roomBelow));

    // The places to try for each size, in order of preference: beside the benches (right,
    // below, left), then along every edge of a bench or its results, then the screen's corners.
    QList<QRect> candidates;
    for (const QSize& size : sizes) {
        const int w = size.width();
        const int h = size.height();
        candidates.append(QRect(QPoint(all.right() + 1, all.top()), size));
        candidates.append(QRect(QPoint(all.left(), all.bottom() + 1), size));
        candidates.append(QRect(QPoint(all.left() - w, all.top()), size));
        QList<int> xs{available.left(), available.right() + 1 - w};
        QList<int> ys{available.top(), available.bottom() + 1 - h};
        for (const QList<QRect>* rects : {&benches, &results}) {
            for (const QRect& rect : *rects) {
                // Every place where an edge of the window meets an edge of the rectangle: the
                // area covered changes linearly in between, so its least is at one of them.
                xs << rect.right() + 1 << rect.left() - w << rect.left() << rect.right() + 1 - w;
                ys << rect.bottom() + 1 << rect.top() - h << rect.top() << rect.bottom() + 1 - h;
            }
        }
        for (int x : xs)
            for (int y : ys)
                candidates.append(QRect(QPoint(x, y), size));
    }

    QRect best;
    std::tuple<bool, qint64, qint64, qint64> bestScore;
    for (const QRect& candidate : candidates) {
        const QRect place = keptWithin(candidate, available);
        const qint64 onBenches = coveredArea(place, benches);
        const auto score = std::make_tuple(onBenches > 0, coveredArea(place, results), onBenches,
                                           -qint64(place.width()) * place.height());
        if (best.isNull() || score < bestScore) {
            best = place;
            bestScore = score;
        }
    }
    return best;
}

namespace {

struct PanelsPlace {
    QRect frame;
    bool clearOfBenches = false;
};

// How large the panels are drawn in a window of `size`, as a share of their wanted size; a
// place clear of the benches counts as if a little larger, so it wins a close call.
double drawnShare(const PanelsPlace& place, const QSize& wanted) {
    const double share = std::min(double(place.frame.width()) / std::max(1, wanted.width()),
                                  double(place.frame.height()) / std::max(1, wanted.height()));
    return std::min(share, 1.0) * (place.clearOfBenches ? 1.0 : 0.85);
}

QRect chooseAmong(const QList<PanelsPlace>& places, const QRect& available, const QSize& wanted,
                  const QSize& smallest) {
    const PanelsPlace* best = nullptr;
    for (const PanelsPlace& place : places) {
        const QRect& frame = place.frame;
        if (frame.width() < smallest.width() || frame.height() < smallest.height() ||
            !available.contains(frame))
            continue;
        if (!best || drawnShare(place, wanted) > drawnShare(*best, wanted))
            best = &place;
    }
    // On a screen smaller than any of those: the last place, over the other bench's picture,
    // grown to the window's smallest size.
    if (!best) {
        QRect frame = places.last().frame;
        frame.setSize(frame.size().expandedTo(smallest).boundedTo(available.size()));
        return keptWithin(frame, available);
    }
    return best->frame;
}

} // namespace

TwoBenchPlaces placeTwoBenches(const QRect& available, const QSize& firstBench, const QSize& secondBench,
                               const QRect& picture, const QSize& panelsWanted, const QSize& panelsSmallest) {
    TwoBenchPlaces places;
    const int benchesWidth = firstBench.width() + secondBench.width();
    // Centred with the panel windows at their right when all fits in one row; else from the
    // screen's left edge, so what room is left is all in one place.
    const int rowWidth = benchesWidth + panelsWanted.width();
    const int left =
        available.left() + (rowWidth <= available.width() ? (available.width() - rowWidth) / 2 : 0);
    places.firstBench = QRect(QPoint(left, available.top()), firstBench);
    places.secondBench = QRect(QPoint(places.firstBench.right() + 1, available.top()), secondBench);

    const QRect benches = places.firstBench.united(places.secondBench);
    const QSize wanted = panelsWanted.boundedTo(available.size());
    // At the right of both benches: one column, the first bench's window above the second's.
    const int columnWidth = std::min(wanted.width(), available.right() - benches.right());
    const int columnHeight = std::min(wanted.height(), available.height() / 2);
    const QRect rightTop(benches.right() + 1, available.top(), columnWidth, columnHeight);
    const QRect rightBelow(benches.right() + 1, rightTop.bottom() + 1, columnWidth, columnHeight);
    auto below = [&](const QRect& bench) {
        return QRect(bench.left(), bench.bottom() + 1, std::min(wanted.width(), bench.width()),
                     std::min(wanted.height(), available.bottom() - bench.bottom()));
    };
    auto overPicture = [&](const QRect& bench) {
        const QRect area = picture.translated(bench.topLeft());
        return QRect(area.topLeft(), wanted.boundedTo(area.size()));
    };
    places.firstPanels = chooseAmong(
        {{rightTop, true}, {below(places.firstBench), true}, {overPicture(places.secondBench), false}},
        available, wanted, panelsSmallest);
    places.secondPanels = chooseAmong(
        {{rightBelow, true}, {below(places.secondBench), true}, {overPicture(places.firstBench), false}},
        available, wanted, panelsSmallest);
    return places;
}

} // namespace kez
