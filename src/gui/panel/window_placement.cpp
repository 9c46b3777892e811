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

} // namespace kez
