/*
 * Turns a stored test into an 80-cell heat map and draws it. buildHeatMap places each (Q, L) cell
 * through squarePosition and folds each hit's reaction time into its cell with accumulate. It then
 * colours the cells with heatColour against the test's own RT range and writes their labels.
 * renderHeatMap paints the shown squares, blurs if asked, then adds the frame and labels so
 * neither is smoothed. All four Q and twenty L are stored whatever the layout, so an index from
 * (Q, L) stays inside the vector.
 */
#include "reports/heat_map.h"

#include "reports/report_font.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kez {

namespace {

// Where the square of light (Q, L) stands, or nothing when the layout does not show it.
bool squarePosition(HeatLayout layout, int q, int l, QPoint* at) {
    switch (layout) {
    case HeatLayout::Panel80: {
        // Five columns and four rows at a 30 pixel pitch, so the 31 pixel squares share edge
        // pixels; for Q 4, L 7 the square is at (189, 159).
        const int c = (l - 1) % 5;
        const int r = (l - 1) / 5;
        *at = QPoint(9 + 30 * c + ((q == 2 || q == 4) ? 150 : 0), 9 + 30 * r + (q >= 3 ? 120 : 0));
        return true;
    }
    case HeatLayout::Landscape32:
    case HeatLayout::Portrait32: {
        // The 32 panels show only Q 1 and 2 with L 1 to 16, each as a four by four grid.
        if (q > 2 || l > 16)
            return false;
        const int c = (l - 1) % 4;
        const int r = (l - 1) / 4;
        if (layout == HeatLayout::Landscape32)
            *at = QPoint((q == 1 ? 40 : 160) + 30 * c, 70 + 30 * r);
        else
            *at = QPoint(98 + 30 * c, (q == 1 ? 9 : 129) + 30 * r);
        return true;
    }
    }
    return false;
}

void accumulate(HeatCell& cell, HeatStatistic statistic, int rt) {
    switch (statistic) {
    case HeatStatistic::Average:
        cell.value += rt;
        cell.count += 1;
        break;
    case HeatStatistic::Lowest:
        // Value 0 means nothing stored yet, which holds because only positive times arrive; count
        // 1 makes value / count the time itself.
        if (cell.value == 0 || rt < cell.value) {
            cell.value = rt;
            cell.count = 1;
        }
        break;
    case HeatStatistic::Highest:
        if (cell.value < rt) {
            cell.value = rt;
            cell.count = 1;
        }
        break;
    }
}

} // namespace

QString heatStatisticCaption(HeatStatistic statistic) {
    switch (statistic) {
    case HeatStatistic::Lowest:
        return QStringLiteral("Lowest RT");
    case HeatStatistic::Highest:
        return QStringLiteral("Highest RT");
    case HeatStatistic::Average:
        break;
    }
    // Average and any unnamed value share this caption.
    return QStringLiteral("Average RT");
}

HeatLayout heatLayoutForPanel(const QString& panelText) {
    // Exact, case-sensitive match; any other text, empty included, gives the 80 layout.
    if (panelText == QLatin1String("KEZ32P"))
        return HeatLayout::Portrait32;
    if (panelText == QLatin1String("KEZ32L"))
        return HeatLayout::Landscape32;
    return HeatLayout::Panel80;
}

QColor meanColour(const QColor& a, const QColor& b) {
    // Each channel is halved before adding, so 255 and 255 give 254.
    return QColor(a.red() / 2 + b.red() / 2, a.green() / 2 + b.green() / 2, a.blue() / 2 + b.blue() / 2);
}

std::array<QColor, 5> legendColours(const QColor& minColour, const QColor& maxColour) {
    const QColor centre = meanColour(minColour, maxColour);
    return {minColour, meanColour(minColour, centre), centre, meanColour(centre, maxColour), maxColour};
}

QColor heatColour(float value, int rtMin, int rtMax, const QColor& minColour, const QColor& maxColour) {
    // t stays 0 on an empty range; value 300 between 200 and 400 gives t 0.5, and the default
    // green to red becomes (127, 127, 0) after truncation.
    float t = 0.0f;
    if (rtMax != rtMin)
        t = std::clamp((value - float(rtMin)) / float(rtMax - rtMin), 0.0f, 1.0f);
    const auto channel = [t](int low, int high) {
        return std::clamp(int(std::trunc(float(high) * t + (1.0f - t) * float(low))), 0, 255);
    };
    return QColor(channel(minColour.red(), maxColour.red()), channel(minColour.green(), maxColour.green()),
                  channel(minColour.blue(), maxColour.blue()));
}

HeatMap buildHeatMap(const StoredTest& test, const HeatMapOptions& options) {
    HeatMap map;
    map.layout = heatLayoutForPanel(test.cell(QStringLiteral("Panel")));
    map.cells.resize(80);
    for (int q = 1; q <= 4; ++q) {
        for (int l = 1; l <= 20; ++l) {
            // The same index as HeatMap::cell, so the order must stay Q outer, L inner.
            HeatCell& cell = map.cells[(q - 1) * 20 + (l - 1)];
            cell.q = q;
            cell.l = l;
            cell.shown = squarePosition(map.layout, q, l, &cell.square);
        }
    }

    for (const TestStep& step : test.steps) {
        const int rt = test.reactionTime(step);
        // Results from a damaged or foreign row may name a light outside the panel.
        if (rt > 0 && step.q >= 1 && step.q <= 4 && step.l >= 1 && step.l <= 20)
            accumulate(map.cells[(step.q - 1) * 20 + (step.l - 1)], options.statistic, rt);
    }

    // The scale is the test's stored range, not the cells' own, so a cell outside it takes an end
    // colour.
    const int rtMin = test.integer(QStringLiteral("RT Min"));
    const int rtMax = test.integer(QStringLiteral("RT Max"));
    if (rtMin == 0 || rtMax == 0)
        return map; // no hit: white squares, no values
    for (HeatCell& cell : map.cells) {
        if (cell.count >= 1) {
            // Hits at 250 and 301 ms under Average hold 551 over 2: the colour comes from 275.5,
            // the label is "275" by whole division.
            const float average = float(cell.value) / float(cell.count);
            if (average > 0)
                cell.colour = heatColour(average, rtMin, rtMax, options.minColour, options.maxColour);
        }
        // Cells without a hit keep value 0 and get no label.
        if (options.overlay && cell.shown && cell.value >= 1) {
            cell.labelShown = true;
            cell.label = QString::number(cell.value / cell.count);
        }
    }
    return map;
}

QImage renderHeatMap(const HeatMap& map, const HeatMapOptions& options) {
    QImage image(HeatMap::Width, HeatMap::Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter ends with this block, before blurPass writes pixels directly.
        QPainter painter(&image);
        for (const HeatCell& cell : map.cells) {
            if (cell.shown)
                painter.fillRect(QRect(cell.square, QSize(HeatMap::SquareSize, HeatMap::SquareSize)),
                                 cell.colour);
        }
    }
    // Frame and labels come after the blur so they stay sharp.
    if (options.blur) {
        for (int pass = 0; pass < 5; ++pass)
            blurPass(image);
    }
    drawPictureFrame(image);

    QPainter painter(&image);
    painter.setPen(options.textColour);
    for (const HeatCell& cell : map.cells) {
        if (!cell.labelShown)
            continue;
        // A value stays on its own square: one too wide for the room right of its place (a time
        // of four or five digits) is written smaller, and if need be from the square's left edge.
        const int room = HeatMap::SquareSize - 5 - 1;
        QPoint at = cell.labelPosition();
        int size = 8;
        painter.setFont(reportFont(size));
        // One point smaller at a time, never below 5.
        while (painter.fontMetrics().horizontalAdvance(cell.label) > room && size > 5)
            painter.setFont(reportFont(--size));
        if (painter.fontMetrics().horizontalAdvance(cell.label) > room)
            at.setX(cell.square.x() + 1);
        painter.drawText(QRect(at, QSize(HeatMap::SquareSize - (at.x() - cell.square.x()) - 1, 16)),
                         Qt::AlignLeft | Qt::AlignTop, cell.label);
    }
    return image;
}

void blurPass(QImage& image) {
    // The loops below read and write raw 32-bit QRgb pixels, which needs this format.
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // Only pixels with a full 5 x 5 window are visited; an image under 5 pixels either way is left
    // as it is.
    for (int y = 2; y <= h - 3; ++y) {
        for (int x = 2; x <= w - 3; ++x) {
            float sum[3] = {0, 0, 0};
            for (int yy = y - 2; yy <= y + 2; ++yy) {
                const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(yy));
                for (int xx = x - 2; xx <= x + 2; ++xx) {
                    sum[0] += float(qRed(line[xx])) * 0.2f;
                    sum[1] += float(qGreen(line[xx])) * 0.2f;
                    sum[2] += float(qBlue(line[xx])) * 0.2f;
                }
            }
            int out[3];
            for (int c = 0; c < 3; ++c)
                out[c] = int(std::trunc(std::clamp(sum[c] * 0.2f, 0.0f, 255.0f)));
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgb(out[0], out[1], out[2]);
        }
    }
}

void drawPictureFrame(QImage& image) {
    QPainter painter(&image);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    // A one-pixel pen on width - 1 by height - 1 lands on the outermost pixels.
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
}

} // namespace kez
