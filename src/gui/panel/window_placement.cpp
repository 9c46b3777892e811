#include "panel/window_placement.h"

#include <algorithm>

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

} // namespace kez
