#include "reports/progress_charts.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kez {

namespace {

const QColor FrameGrey(128, 128, 128);
const QColor DropLineGrey(207, 207, 207);
const QColor AxisGrey(159, 159, 159);

std::vector<const ProgressEntry*> tickedEntries(const std::vector<ProgressEntry>& entries) {
    std::vector<const ProgressEntry*> ticked;
    for (const ProgressEntry& entry : entries) {
        if (entry.show)
            ticked.push_back(&entry);
    }
    return ticked;
}

// The follower that turns a histogram into a smooth curve: one unit per bin towards the target.
float followStep(float s, float target) {
    if (s < target)
        return s + 1;
    if (s > target)
        return s - 1;
    return s;
}

// A one-pixel polyline written straight into the picture (Bresenham, end points included). A
// client with thousands of tests gives hundreds of thousands of one-pixel segments, which this
// draws many times faster than a painter.
void plotPolyline(QImage& image, const QPolygon& points, QRgb colour) {
    const int w = image.width();
    const int h = image.height();
    const auto plot = [&](int x, int y) {
        if (x >= 0 && x < w && y >= 0 && y < h)
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = colour;
    };
    for (int i = 1; i < points.size(); ++i) {
        int x0 = points[i - 1].x(), y0 = points[i - 1].y();
        const int x1 = points[i].x(), y1 = points[i].y();
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        while (true) {
            plot(x0, y0);
            if (x0 == x1 && y0 == y1)
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
}

} // namespace

QString improvementText(int hundredths) {
    const int whole = hundredths / 100;
    const int rest = std::abs(hundredths % 100);
    QString text = (hundredths < 0 && whole == 0) ? QStringLiteral("-0") : QString::number(whole);
    if (rest == 0)
        return text;
    if (rest % 10 == 0)
        return text + QLatin1Char('.') + QString::number(rest / 10);
    return text + QLatin1Char('.') + QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
}

ProgressSummary summarizeProgress(const std::vector<ProgressEntry>& entries) {
    ProgressSummary summary;
    summary.first = QStringLiteral("首次平均响应时间");
    summary.last = QStringLiteral("最后的平均响应时间");
    const auto ticked = tickedEntries(entries);
    if (ticked.empty())
        return summary;
    int largest = 0;
    for (const ProgressEntry* entry : ticked)
        largest = std::max(largest, entry->rtAve);
    const int first = ticked.front()->rtAve;
    const int last = ticked.back()->rtAve;
    summary.first += QStringLiteral(" %1mS").arg(first);
    summary.last += QStringLiteral(" %1mS").arg(last);
    if (first > 0 && last > 0 && last < first) {
        const int d = int(qint64(first) * 10000 / last) - 10000;
        summary.progress = QStringLiteral("起色 ") + improvementText(d) + QLatin1Char('%');
    }
    summary.axisTop = QStringLiteral("%1mS").arg(largest);
    return summary;
}

QImage renderProgression(const std::vector<ProgressEntry>& entries, const QColor& lineColour) {
    const int w = ProgressWidth;
    const int h = ProgressHeight;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(FrameGrey, 1));
    painter.drawRect(0, 0, w - 1, h - 1);

    const auto ticked = tickedEntries(entries);
    int largest = 0;
    for (const ProgressEntry* entry : ticked)
        largest = std::max(largest, entry->rtAve);
    // Nothing ticked, or every ticked average 0: the frame alone, nothing to scale.
    if (ticked.empty() || largest == 0)
        return image;
    const int a = int(ticked.size());
    const float step = a == 1 ? float(w) : float(w) / float(a - 1);
    const auto y = [&](int v) { return int(std::trunc(double(h) - double(v) * h / double(largest))); };

    painter.setPen(QPen(DropLineGrey, 1));
    float x = 0;
    for (const ProgressEntry* entry : ticked) {
        if (x > 0 && x < w - 1)
            painter.drawLine(int(std::trunc(x)), y(entry->rtAve), int(std::trunc(x)), h - 1);
        x += step;
    }

    painter.setPen(QPen(lineColour, 1));
    if (a == 1) {
        painter.drawPoint(0, y(ticked.front()->rtAve)); // one test: a point, not a line
        return image;
    }
    QPolygon line;
    x = 0;
    for (const ProgressEntry* entry : ticked) {
        line << QPoint(int(std::trunc(x)), y(entry->rtAve));
        x += step;
    }
    painter.drawPolyline(line);
    return image;
}

QImage renderWaterfall(const std::vector<ProgressEntry>& entries, const QColor& curveColour) {
    const int w = WaterfallWidth;
    const int h = WaterfallHeight;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto ticked = tickedEntries(entries);
    if (ticked.empty())
        return image;

    // Scale: the highest the follower climbs on any ticked test.
    float highest = 1;
    for (const ProgressEntry* entry : ticked) {
        float s = 0;
        for (int i = 0; i < HistogramBins; ++i) {
            s = followStep(s, 300.0f * float(entry->histogram[i]));
            highest = std::max(highest, s);
        }
    }
    const int f = int(highest);
    const float divisor = f < 2 ? 1.0f : float(f / 2);

    QPainter painter(&image);
    painter.setPen(QPen(AxisGrey, 1));
    painter.drawLine(4, 90, 4, 40);
    painter.drawPolyline(QPolygon({QPoint(-1, 45), QPoint(4, 40), QPoint(9, 45)}));
    for (int t = 0; t <= 15; t += 5)
        painter.drawLine(20 * t + 4, 90 - 5 * t, 20 * t + 194, 280 - 5 * t);

    painter.end();
    const float diagonalStep = 180.0f / float(ticked.size());
    int m = 0;
    for (const ProgressEntry* entry : ticked) {
        const float offset = float(m) * diagonalStep;
        QPolygon curve;
        curve << QPoint(int(std::trunc(offset + 5)), int(std::trunc(offset + 90)));
        float s = 0;
        for (int i = 0; i < HistogramBins; ++i) {
            s = followStep(s, 300.0f * float(entry->histogram[i]) / divisor);
            curve << QPoint(int(std::trunc(float(i) + 5 + offset)),
                            int(std::trunc(offset + (90 - s) - float(i / 4))));
        }
        plotPolyline(image, curve, curveColour.rgb());
        ++m;
    }
    return image;
}

} // namespace kez
