#pragma once
// The reaction-time summary stored with a test and the hit percentages shown on the bench.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace kez {

// The four texts of one grid row: step number, light, and the two time cells.
using GridRow = std::array<QString, 4>;

struct TestSummary {
    int minimum = 0;
    int average = 0;
    int maximum = 0;
    int total = 0;
    float goHits = 0;   // percent of go steps hit
    float noGoHits = 0; // percent of no-go steps struck
    bool operator==(const TestSummary&) const = default;
};

// Summarises the data rows of a finished test in the given mode (the step times are the
// D-Times in self-paced modes, the R-Times otherwise). An empty time cell counts as 0.
TestSummary computeTestSummary(int modeCode, const std::vector<GridRow>& rows);

// part * 100 / whole as a 32-bit float, 0 when whole is not above 0.
float percentOf(int part, int whole);

// Fixed notation with two decimals and " %", e.g. "85.00 %".
QString percentText(float percent);

} // namespace kez
