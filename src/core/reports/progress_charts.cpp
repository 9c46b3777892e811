#include "reports/progress_charts.h"

#include "reports/report_font.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kez {

namespace {

const QColor FrameGrey(128, 128, 128);
const QColor DropLineGrey(207, 207, 207);
const QColor AxisGrey(159, 159, 159);
const QColor ZeroLineGrey(96, 96, 96);
const QColor TickLineGrey(232, 232, 232);
const QColor TickTextGrey(112, 112, 112);
const QColor ValueTextGrey(64, 64, 64);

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
// A polyline laid over the picture at an opacity below 1: each pixel of the line is mixed
// with what lies under it once, even where the line's segments meet or cross themselves.
struct Translucent {
    double opacity = 1.0;
    std::vector<int>* stamps = nullptr; // one per pixel: the last line that mixed it
    int line = 0;                       // this line's stamp, different for every line
};

void plotPolyline(QImage& image, const QPolygon& points, QRgb colour, const Translucent& translucent = {}) {
    const int w = image.width();
    const int h = image.height();
    const double a = translucent.opacity;
    const auto mix = [a](int under, int over) { return int(std::lround(a * over + (1.0 - a) * under)); };
    const auto plot = [&](int x, int y) {
        if (x < 0 || x >= w || y < 0 || y >= h)
            return;
        QRgb& pixel = reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        if (!translucent.stamps) {
            pixel = colour;
            return;
        }
        int& stamp = (*translucent.stamps)[std::size_t(y) * std::size_t(w) + std::size_t(x)];
        if (stamp == translucent.line)
            return;
        stamp = translucent.line;
        pixel = qRgb(mix(qRed(pixel), qRed(colour)), mix(qGreen(pixel), qGreen(colour)),
                     mix(qBlue(pixel), qBlue(colour)));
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

// A white chart of w x h with its grey frame, ready to draw on.
QImage framedChart(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(FrameGrey, 1));
    painter.drawRect(0, 0, w - 1, h - 1);
    return image;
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
    summary.first = QCoreApplication::translate("kez::ProgressSummary", "First average response time");
    summary.last = QCoreApplication::translate("kez::ProgressSummary", "Last average response time");
    const auto ticked = tickedEntries(entries);
    if (ticked.empty())
        return summary;
    const int first = ticked.front()->rtAve;
    const int last = ticked.back()->rtAve;
    summary.first =
        QCoreApplication::translate("kez::ProgressSummary", "First average response time %1mS").arg(first);
    summary.last =
        QCoreApplication::translate("kez::ProgressSummary", "Last average response time %1mS").arg(last);
    // The figure compares two different tests: with one ticked test there is nothing to compare.
    if (ticked.size() >= 2 && first > 0 && last > 0) {
        // The speed gained: first / last - 1, in whole hundredths of a percent.
        const int d = int(qint64(first) * 10000 / last) - 10000;
        if (d > 0)
            summary.progress =
                QCoreApplication::translate("kez::ProgressSummary",
                                            "speed +%1 % since the first ticked test (%2 → %3 ms)")
                    .arg(improvementText(d))
                    .arg(first)
                    .arg(last);
        else if (d < 0)
            summary.progress =
                QCoreApplication::translate("kez::ProgressSummary",
                                            "slower by %1 % since the first ticked test (%2 → %3 ms)")
                    .arg(improvementText(-d))
                    .arg(first)
                    .arg(last);
        else
            summary.progress =
                QCoreApplication::translate("kez::ProgressSummary",
                                            "no change since the first ticked test (%1 → %2 ms)")
                    .arg(first)
                    .arg(last);
    }
    return summary;
}

int ProgressionAxis::row(double ms) const {
    return int(std::lround(top + (highMs - ms) * double(bottom - top) / (highMs - lowMs)));
}

namespace {

// The smallest round step (1, 2, 2.5 or 5 times a power of ten ms) that cuts the axis into at
// most six parts: four to six ticks on the chart's 150 rows.
double tickStep(double span) {
    for (double power = 1;; power *= 10) {
        for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
            if (span / (factor * power) <= 6)
                return factor * power;
        }
    }
}

} // namespace

std::optional<ProgressionAxis> progressionAxis(const std::vector<ProgressEntry>& entries,
                                               const std::optional<ProgressBand>& band) {
    const auto ticked = tickedEntries(entries);
    if (ticked.empty() ||
        std::all_of(ticked.begin(), ticked.end(), [](const ProgressEntry* e) { return e->rtAve == 0; }))
        return std::nullopt;
    double lowest = ticked.front()->rtAve;
    double highest = lowest;
    for (const ProgressEntry* entry : ticked) {
        lowest = std::min(lowest, double(entry->rtAve));
        highest = std::max(highest, double(entry->rtAve));
    }
    if (band) {
        lowest = std::min(lowest, band->baselineMs - band->smallestRealChangeMs);
        highest = std::max(highest, band->baselineMs + band->smallestRealChangeMs);
    }
    // A little room beyond the extremes, so that no point or band edge lies on the frame; a
    // single value gets a few ms either side.
    const double margin = std::max((highest - lowest) * 0.08, 4.0);
    ProgressionAxis axis;
    axis.lowMs = lowest - margin;
    axis.highMs = highest + margin;
    axis.top = 16; // room above the highest point for its value
    axis.bottom = ProgressHeight - 10;
    const double step = tickStep(axis.highMs - axis.lowMs);
    for (double tick = std::ceil(axis.lowMs / step) * step; tick <= axis.highMs; tick += step)
        axis.ticks.push_back(tick);
    return axis;
}

QImage renderProgression(const std::vector<ProgressEntry>& entries, const QColor& lineColour,
                         const std::optional<ProgressBand>& band) {
    const int w = ProgressWidth;
    const int h = ProgressHeight;
    QImage image = framedChart(w, h);
    const std::optional<ProgressionAxis> axis = progressionAxis(entries, band);
    // Nothing ticked, or every ticked average 0: the frame alone, nothing to scale.
    if (!axis)
        return image;
    QPainter painter(&image);
    const auto ticked = tickedEntries(entries);
    const int a = int(ticked.size());
    const double step = a == 1 ? 0.0 : double(ProgressionPlotRight - ProgressionPlotLeft) / double(a - 1);
    const auto x = [&](int i) { return int(std::lround(ProgressionPlotLeft + step * i)); };

    // The ms scale: a faint line at each tick, its value left of the plot.
    painter.setFont(reportFont(7));
    for (const double tick : axis->ticks) {
        const int y = axis->row(tick);
        painter.setPen(QPen(TickLineGrey, 1));
        painter.drawLine(ProgressionPlotLeft - 2, y, w - 2, y);
        painter.setPen(QPen(TickTextGrey, 1));
        painter.drawText(QRect(2, y - 7, ProgressionPlotLeft - 6, 14), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1 ms").arg(tick, 0, 'f', std::floor(tick) == tick ? 0 : 1));
    }

    if (band) {
        // Under the lines: the band, then the baseline across it. The axis holds the band whole.
        const int top = axis->row(band->baselineMs + band->smallestRealChangeMs);
        const int bottom = axis->row(band->baselineMs - band->smallestRealChangeMs);
        painter.fillRect(QRect(ProgressionPlotLeft, top, w - 1 - ProgressionPlotLeft, bottom - top + 1),
                         ProgressBandColour);
        painter.setPen(QPen(ProgressBaselineColour, 1, Qt::DashLine));
        painter.drawLine(ProgressionPlotLeft, axis->row(band->baselineMs), w - 2,
                         axis->row(band->baselineMs));
    }

    painter.setPen(QPen(DropLineGrey, 1));
    for (int i = 0; i < a; ++i)
        painter.drawLine(x(i), axis->row(ticked[i]->rtAve), x(i), h - 2);

    QPolygon line;
    for (int i = 0; i < a; ++i)
        line << QPoint(x(i), axis->row(ticked[i]->rtAve));
    painter.setPen(QPen(lineColour, 1));
    painter.drawPolyline(line);
    // Each test a 3 x 3 dot, so a lone test still shows.
    for (const QPoint& point : std::as_const(line))
        painter.fillRect(QRect(point.x() - 1, point.y() - 1, 3, 3), lineColour);

    if (a <= ProgressionValuesLimit) {
        // Each value above its point; when the points stand close, every other one below it.
        painter.setPen(QPen(ValueTextGrey, 1));
        const bool alternate = a > ProgressionValuesLimit / 2;
        for (int i = 0; i < a; ++i) {
            const QPoint point = line[i];
            const bool below = alternate && i % 2 == 1 && point.y() + 16 < h;
            const QRect box(point.x() - 20, below ? point.y() + 3 : point.y() - 15, 40, 12);
            painter.drawText(box.translated(std::clamp(box.left(), 2, w - 42) - box.left(), 0),
                             Qt::AlignCenter, QString::number(ticked[i]->rtAve));
        }
    }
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
    // Many curves overlap into a solid block: past the limit the older ones are laid over each
    // other translucently, so where many agree reads darker, and the latest stay solid on top.
    const int count = int(ticked.size());
    const bool translucentOlder = count > WaterfallSolidLimit;
    std::vector<int> stamps(translucentOlder ? std::size_t(w) * std::size_t(h) : 0, 0);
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
        if (translucentOlder && m < count - WaterfallSolidLatest)
            plotPolyline(image, curve, curveColour.rgb(), Translucent{WaterfallOlderOpacity, &stamps, m + 1});
        else
            plotPolyline(image, curve, curveColour.rgb());
        ++m;
    }
    return image;
}

bool tickedShareOneProtocol(const std::vector<ProgressEntry>& entries) {
    const auto ticked = tickedEntries(entries);
    return !ticked.empty() && std::all_of(ticked.begin(), ticked.end(), [&](const ProgressEntry* entry) {
        return entry->protocolId == ticked.front()->protocolId;
    });
}

QString sideDifferenceNote(const std::vector<ProgressEntry>& entries) {
    if (tickedShareOneProtocol(entries))
        return QString();
    if (tickedEntries(entries).empty())
        return QCoreApplication::translate("kez::ProgressSummary",
                                           "Tick the tests of one protocol to see left - right over time.");
    return QCoreApplication::translate(
        "kez::ProgressSummary", "Left - right over time needs the tests of one protocol: tick only those.");
}

QImage renderSideDifference(const std::vector<ProgressEntry>& entries, const QColor& lineColour) {
    if (!tickedShareOneProtocol(entries))
        return QImage();
    const int w = SideDifferenceWidth;
    const int h = SideDifferenceHeight;
    QImage image = framedChart(w, h);
    QPainter painter(&image);

    const auto ticked = tickedEntries(entries);
    // A scale symmetric around 0 in whole tens of ms that holds every interval, so the zero line
    // stays in the middle and a shrinking difference reads as a line closing in on it.
    double largest = 0;
    for (const ProgressEntry* entry : ticked) {
        if (entry->leftRight)
            largest = std::max({largest, std::abs(entry->leftRight->interval.low),
                                std::abs(entry->leftRight->interval.high)});
    }
    const int limit = std::max(10, int(std::ceil(largest / 10.0)) * 10);
    // The scale's words stand in the margins above and below its range, clear of the line.
    const int top = 16;
    const int bottom = h - 17;
    const int middle = (top + bottom) / 2;
    const auto y = [&](double ms) {
        return int(std::lround(middle - ms * double(middle - top) / double(limit)));
    };
    painter.setPen(QPen(AxisGrey, 1, Qt::DotLine));
    painter.drawLine(1, top, w - 2, top);
    painter.drawLine(1, bottom, w - 2, bottom);
    painter.setPen(QPen(ZeroLineGrey, 1));
    painter.drawLine(1, middle, w - 2, middle);
    painter.setFont(reportFont(7));
    const auto axisText = [&](int at, const QString& text) {
        painter.drawText(QRect(4, at - 8, 160, 16), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    painter.setPen(Qt::black);
    axisText(top - 8, QCoreApplication::translate("kez::ProgressSummary", "+%1 ms left slower").arg(limit));
    axisText(middle - 7, QStringLiteral("0"));
    axisText(bottom + 8,
             QCoreApplication::translate("kez::ProgressSummary", "-%1 ms right slower").arg(limit));

    // The first and the last test stand clear of the frame, so their bars show whole.
    const int margin = 4;
    const int a = int(ticked.size());
    const double step = a == 1 ? 0.0 : double(w - 1 - 2 * margin) / double(a - 1);
    // Each test's interval, a vertical bar with short caps in a paler shade, under the line.
    const QColor paler = QColor::fromRgbF(0.5 * lineColour.redF() + 0.5, 0.5 * lineColour.greenF() + 0.5,
                                          0.5 * lineColour.blueF() + 0.5);
    painter.setPen(QPen(paler, 1));
    QPolygon line;
    for (int i = 0; i < a; ++i) {
        const std::optional<FieldEstimate>& effect = ticked[i]->leftRight;
        if (!effect)
            continue;
        const int x = margin + int(std::lround(step * i));
        const int high = y(effect->interval.high);
        const int low = y(effect->interval.low);
        painter.drawLine(x, high, x, low);
        painter.drawLine(x - 2, high, x + 2, high);
        painter.drawLine(x - 2, low, x + 2, low);
        line << QPoint(x, y(effect->ms));
    }
    painter.end();
    const QRgb colour = lineColour.rgb();
    plotPolyline(image, line, colour);
    // Each test a 3 x 3 dot, so a lone test or a gap in the line still shows.
    for (const QPoint& point : std::as_const(line)) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = point.x() + dx, py = point.y() + dy;
                if (px >= 0 && px < w && py >= 0 && py < h)
                    reinterpret_cast<QRgb*>(image.scanLine(py))[px] = colour;
            }
    }
    return image;
}

} // namespace kez
