/*
 * Sets a chart picture from analysis_charts into a larger white figure, drawn at (ChartAxisLeft,
 * ChartAxisTop), and puts its scales in the margins around it. timeChartFigure dashes the RT Min
 * and RT Max rows into the chart's white pixels, draws a left axis with ticks from axisTicks, and
 * names both levels at the right. distributionChartFigure draws a ms axis under the chart. timeRow
 * repeats renderTimeChart's row formula, so ticks and levels line up with the curves.
 */
#include "reports/chart_axes.h"

#include "reports/report_font.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kez {

namespace {

constexpr int TickLength = 4;
const QColor AxisColour(0, 0, 0);

// The chart's row of a value, as renderTimeChart puts it (the bottom value on the last row).
int timeRow(int v, int base, int rtMax) {
    const int h = ChartHeight;
    // The clamp keeps rows inside the chart: RT Max gives row 0, and the floor value, which the
    // formula puts at h, is pulled up to the last row.
    return std::clamp(int(std::trunc(double(h) - double(v - base) * h / double(rtMax - base))), 0, h - 1);
}

// A dashed line across the chart's row that covers only its white background.
void dashOverWhite(QImage& figure, int row) {
    QRgb* line = reinterpret_cast<QRgb*>(figure.scanLine(ChartAxisTop + row));
    for (int x = 1; x < ChartWidth - 1; ++x) {
        QRgb& pixel = line[ChartAxisLeft + x];
        // The dash pattern is 4 pixels on and 4 off; colour is compared without alpha, so only
        // pure white background is painted and curves and frame stay as drawn. The loop runs from
        // 1 to width - 2, which leaves the frame's edge columns alone.
        if ((x / 4) % 2 == 0 && qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)) == qRgb(255, 255, 255))
            pixel = ChartLevelColour.rgb();
    }
}

QImage blankFigure(int height, const QImage& chart) {
    QImage figure(ChartAxisLeft + ChartWidth + ChartAxisRight, height, QImage::Format_RGB32);
    figure.fill(Qt::white);
    QPainter painter(&figure);
    painter.drawImage(ChartAxisLeft, ChartAxisTop, chart);
    return figure;
}

} // namespace

std::vector<int> axisTicks(int low, int high, int most) {
    std::vector<int> ticks;
    if (high <= low || most < 1)
        return ticks;
    // Working with the span as a double keeps high - low from overflowing int.
    const double span = double(high) - double(low);
    long long step = 1;
    // Tries 1, 2, 5, 10, 20, 50, and so on, taking the first step that needs at most `most`
    // intervals. Example: low 200, high 640, most 5 gives a span of 440; a step of 100 gives 4.4
    // intervals, which fits, so the ticks are 200, 300, 400, 500 and 600.
    for (long long power = 1;; power *= 10) {
        const long long candidates[] = {power, 2 * power, 5 * power};
        const auto fits = std::find_if(std::begin(candidates), std::end(candidates),
                                       [&](long long c) { return span / double(c) <= most; });
        if (fits != std::end(candidates)) {
            step = *fits;
            break;
        }
    }
    // Rounds low up to a multiple of step. For a negative low, truncating division already rounds
    // toward zero, so -250 with step 100 gives -200; a positive 250 gives 300.
    const long long first = (low % step == 0 || low < 0) ? low / step * step : (low / step + 1) * step;
    for (long long v = first; v <= high; v += step)
        if (v >= low)
            ticks.push_back(int(v));
    return ticks;
}

QImage timeChartFigure(const QImage& chart, int rtMin, int rtMax, ChartFloor floor, bool scaled) {
    QImage figure = blankFigure(ChartAxisTop + ChartHeight + ChartAxisBottom, chart);
    const int base = floor == ChartFloor::RtMin ? rtMin : 0;
    // Without a scale, or with RT Max at or below the floor, the figure is returned bare; this
    // also keeps timeRow from dividing by zero.
    if (!scaled || rtMax <= base)
        return figure;

    // The levels first, straight into the pixels: the painter below only writes in the margins.
    const int maxRow = timeRow(rtMax, base, rtMax);
    // With the RT Min floor this is always the bottom row; with the zero floor it is RT Min's own
    // height.
    const int minRow = timeRow(rtMin, base, rtMax);
    dashOverWhite(figure, maxRow);
    dashOverWhite(figure, minRow);

    QPainter painter(&figure);
    painter.setFont(reportFont(7));
    painter.setPen(AxisColour);
    const int axisX = ChartAxisLeft - 1;
    painter.drawLine(axisX, ChartAxisTop, axisX, ChartAxisTop + ChartHeight - 1);
    for (const int tick : axisTicks(base, rtMax)) {
        const int y = ChartAxisTop + timeRow(tick, base, rtMax);
        painter.drawLine(axisX - TickLength, y, axisX, y);
        // Each label sits in a 14-pixel box centred on its tick, right-aligned to end 2 pixels
        // left of the tick mark.
        painter.drawText(QRect(0, y - 7, axisX - TickLength - 2, 14), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(tick));
    }

    // The names stand beside their lines; when the two lie close the lower one gives way.
    painter.setPen(ChartLevelColour);
    const int textX = ChartAxisLeft + ChartWidth + 3;
    const int figureBottom = figure.height() - 7;
    const int maxY = std::clamp(ChartAxisTop + maxRow, 7, figureBottom);
    // RT Min's name is pushed at least 12 pixels below RT Max's, and both are clamped so their
    // 14-pixel boxes stay inside the figure.
    const int minY = std::clamp(std::max(ChartAxisTop + minRow, maxY + 12), 7, figureBottom);
    painter.drawText(QRect(textX, maxY - 7, ChartAxisRight - 3, 14), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("RT Max %1").arg(rtMax));
    painter.drawText(QRect(textX, minY - 7, ChartAxisRight - 3, 14), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("RT Min %1").arg(rtMin));
    return figure;
}

QImage distributionChartFigure(const QImage& chart) {
    QImage figure = blankFigure(ChartAxisTop + ChartHeight + DistributionAxisBottom, chart);
    QPainter painter(&figure);
    painter.setFont(reportFont(7));
    painter.setPen(AxisColour);
    const int axisY = ChartAxisTop + ChartHeight;
    painter.drawLine(ChartAxisLeft, axisY, ChartAxisLeft + ChartWidth, axisY);
    // One bin of 4 ms a pixel: 1200 ms is the chart's right edge.
    for (int ms = 0; ms <= 4 * HistogramBins; ms += 200) {
        const int x = ChartAxisLeft + ms / 4;
        painter.drawLine(x, axisY, x, axisY + TickLength);
        const QString text = (ms == 0 || ms == 4 * HistogramBins) ? QStringLiteral("%1ms").arg(ms)
                                                                   : QString::number(ms);
        painter.drawText(QRect(x - 30, axisY + TickLength, 60, 12), Qt::AlignHCenter | Qt::AlignTop, text);
    }
    return figure;
}

} // namespace kez
