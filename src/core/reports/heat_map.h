#pragma once
// The spatial heat map of one test: each light of the test's panel as a 31 x 31 square,
// coloured between two colours by the light's reaction time, optionally blurred, with the
// value written on it.

#include "reports/stored_test.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <array>
#include <vector>

namespace kez {

enum class HeatStatistic { Average = 0, Lowest = 1, Highest = 2 };
// "Average RT", "Lowest RT", "Highest RT".
QString heatStatisticCaption(HeatStatistic statistic);

// Which picture of the panel the test's "Panel" text asks for; anything unknown is the 80.
enum class HeatLayout { Panel80, Landscape32, Portrait32 };
HeatLayout heatLayoutForPanel(const QString& panelText);

struct HeatMapOptions {
    HeatStatistic statistic = HeatStatistic::Average;
    QColor minColour{0, 255, 0}; // the fastest light
    QColor maxColour{255, 0, 0}; // the slowest light
    QColor textColour{0, 0, 0};  // the written values
    bool blur = false;
    bool overlay = true;
};

// The mean of two colours, per channel as (a div 2) + (b div 2).
QColor meanColour(const QColor& a, const QColor& b);

// The five legend colours from top to bottom: Min, MinBlend, Centre, MaxBlend, Max.
std::array<QColor, 5> legendColours(const QColor& minColour, const QColor& maxColour);

// The colour of a light whose statistic is `value` between `rtMin` and `rtMax`. Values
// outside the range take the nearer end's colour; an empty range gives the Min colour.
QColor heatColour(float value, int rtMin, int rtMax, const QColor& minColour, const QColor& maxColour);

struct HeatCell {
    int q = 0;
    int l = 0;
    bool shown = false; // the light belongs to the test's panel
    QPoint square;      // top-left of its square on the picture
    int count = 0;      // accumulator of the statistic
    int value = 0;
    QColor colour{Qt::white};
    bool labelShown = false;
    QString label; // the value written on the light
    QPoint labelPosition() const { return square + QPoint(5, 8); }
};

struct HeatMap {
    static constexpr int Width = 320;
    static constexpr int Height = 260;
    static constexpr int SquareSize = 31;

    HeatLayout layout = HeatLayout::Panel80;
    std::vector<HeatCell> cells; // (Q, L) order, Q 1..4, L 1..20

    const HeatCell& cell(int q, int l) const { return cells[(q - 1) * 20 + (l - 1)]; }
};

// Builds the cells of a test: layout, accumulated statistic, colours and labels.
HeatMap buildHeatMap(const StoredTest& test, const HeatMapOptions& options);

// Draws the squares, blurs when asked, frames the picture and writes the shown labels.
QImage renderHeatMap(const HeatMap& map, const HeatMapOptions& options);

// One smoothing pass over a 5 x 5 window, in place (later windows see already smoothed
// pixels above and to the left); the two-pixel border stays as it is.
void blurPass(QImage& image);

// The grey one-pixel frame on the edge of a picture.
void drawPictureFrame(QImage& image);

} // namespace kez
