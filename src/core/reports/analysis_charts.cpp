/*
 * Turns a stored test into its two chart pictures. buildRtSeries maps each step to one value, and
 * renderTimeChart plots that series from left to right. buildHistogram counts the same series into
 * 4 ms bins, which renderDistributionChart plots one bin per pixel column. Each chart first draws
 * a thin black raw polyline, then a thicker blue curve that follows it through slewToward, moving
 * at most slewLimit pixels per point. Both start from emptyChart's framed white picture and return
 * it untouched when there is no value or RT Min is 0.
 */
#include "reports/analysis_charts.h"

#include "reports/heat_map.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kez {

namespace {

const QColor ChartBlue(0, 0, 255);

} // namespace

std::vector<int> buildRtSeries(const StoredTest& test, MissValue miss) {
    const int rtMax = test.integer(QStringLiteral("RT Max"));
    const int rtAve = test.integer(QStringLiteral("RT Ave"));
    std::vector<int> series;
    series.reserve(test.steps.size());
    for (const TestStep& step : test.steps) {
        const int rt = test.reactionTime(step);
        // A No-Go step takes RT Ave whatever its stored time; otherwise a time under 1 counts as a
        // miss.
        if (step.isNoGo())
            series.push_back(rtAve);
        else if (rt >= 1)
            series.push_back(rt);
        else
            series.push_back(miss == MissValue::RtMax ? rtMax : rtAve);
    }
    return series;
}

std::array<int, HistogramBins> buildHistogram(const std::vector<int>& values) {
    std::array<int, HistogramBins> bins{};
    for (const int v : values) {
        // Dividing by 4 gives the bin, for example 350 ms to bin 87; bin 0 (0 to 3 ms), negative
        // values and anything from 1200 ms on fall outside and are not counted.
        const int b = v >> 2;
        if (b >= 1 && b < HistogramBins)
            ++bins[b];
    }
    return bins;
}

int slewToward(int g, int target, int limit) {
    // The loop runs exactly `limit` times and stops changing `g` once it reaches the target: g 10,
    // target 13, limit 5 gives 13; a limit of 0 or less returns `g` unchanged.
    for (int i = 0; i < limit; ++i) {
        if (g < target)
            ++g;
        else if (g > target)
            --g;
    }
    return g;
}

QImage emptyChart(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    drawPictureFrame(image);
    return image;
}

QImage renderTimeChart(const std::vector<int>& series, int rtMin, int rtMax, int rtAve,
                       const ChartOptions& options) {
    QImage image = emptyChart(ChartWidth, ChartHeight);
    const int n = int(series.size());
    if (n == 0 || rtMin == 0)
        return image;
    const int w = ChartWidth;
    const int h = ChartHeight;
    const int base = options.floor == ChartFloor::RtMin ? rtMin : 0;
    // A test whose slowest time is its floor has nothing to spread: the curve runs along the bottom.
    const auto y = [&](int v) {
        if (rtMax == base)
            return h - 1;
        // Example with h 109, base 200, rtMax 600 and v 400: 109 - 200 * 109 / 400 = 54.5,
        // truncated to row 54; RT Max maps to row 0.
        return int(std::trunc(double(h) - double(v - base) * h / double(rtMax - base)));
    };
    // With 100 steps each takes 3 pixels; with more than 300 steps the step is under one pixel,
    // and several values share a column after truncation.
    const float step = float(w) / float(n);

    QPainter painter(&image);
    QPolygon raw;
    raw << QPoint(0, y(series[0]));
    int k = 1;
    for (float x = step; x < w && k < n; x += step, ++k)
        raw << QPoint(int(std::trunc(x)), y(series[k]));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPolyline(raw);

    QPolygon smooth;
    // The smoothed curve starts at RT Ave's row rather than at the first value.
    int g = y(rtAve);
    smooth << QPoint(0, g);
    k = 0;
    // Here k starts at 0, so the point at x = step chases series[0] while the raw curve already
    // shows series[1] there: the smoothed curve runs one step behind.
    for (float x = step; x < w && k < n; x += step, ++k) {
        g = slewToward(g, y(series[k]), options.slewLimit);
        smooth << QPoint(int(std::trunc(x)), g);
    }
    painter.setPen(QPen(ChartBlue, 2));
    painter.drawPolyline(smooth);
    return image;
}

QImage renderDistributionChart(const std::vector<int>& series, int rtMin, const ChartOptions& options) {
    QImage image = emptyChart(ChartWidth, ChartHeight);
    if (series.empty() || rtMin == 0)
        return image;
    const int w = ChartWidth;
    const int h = ChartHeight;
    const std::array<int, HistogramBins> bins = buildHistogram(series);
    const int m = *std::max_element(bins.begin(), bins.end());
    // No value in range: both curves lie flat on the axis.
    const auto y = [&](int b) {
        // Example with m 20 and a bin of 5: 109 - 5 * 109 / 20 = 81.75, giving row 81.
        return m == 0 ? h - 1 : int(std::trunc(double(h) - double(bins[b]) * h / double(m)));
    };

    QPainter painter(&image);
    QPolygon raw;
    raw << QPoint(w, h);
    // The column index is used as the bin index, which works because ChartWidth and HistogramBins
    // are both 300.
    for (int x = 0; x < w; ++x)
        raw << QPoint(x, y(x));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPolyline(raw);

    QPolygon smooth;
    // Bin 0 is never counted, so the smoothed curve starts at the bottom.
    int g = y(0);
    smooth << QPoint(w, g);
    for (int x = 0; x < w; ++x) {
        g = slewToward(g, y(x), options.slewLimit);
        smooth << QPoint(x, g);
    }
    painter.setPen(QPen(ChartBlue, 2));
    painter.drawPolyline(smooth);
    return image;
}

} // namespace kez
