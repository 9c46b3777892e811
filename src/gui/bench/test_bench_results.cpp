// The right-hand side of the bench: progress, the sequence grid, the client's history and the
// data summary; and the panel's connection status line.

#include "bench/bench_building.h"
#include "bench/client_history_strip.h"
#include "bench/test_bench.h"
#include "panel/panel_detector.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

namespace kez {

using building::panel;
using building::place;

namespace {

constexpr int GridColumnWidths[4] = {30, 35, 57, 55};
constexpr int GridRowHeight = 16;
// Where the history strip and the data summary start in the panel.
constexpr int HistoryTop = 210;
constexpr int SummaryTop = 372;

// The (Q,L) column shows a no-go step whole ("N4,20") in the font in use; the room comes from
// the two time columns, which keep enough for five digits. The grid's width stays the same.
void fitStepColumn(QTableWidget* grid) {
    const QFontMetrics metrics(grid->font());
    // What the cell takes around its text: the style's text margin on both sides and the line.
    const int around = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
    const int stepWidth = metrics.horizontalAdvance(QStringLiteral("N4,20")) + around;
    const int timeWidth = metrics.horizontalAdvance(QStringLiteral("99999")) + around;
    int missing = stepWidth - grid->columnWidth(1);
    for (int column : {2, 3}) {
        const int spare = std::max(0, grid->columnWidth(column) - timeWidth);
        const int taken = std::min(spare, std::max(0, missing));
        grid->setColumnWidth(column, grid->columnWidth(column) - taken);
        grid->setColumnWidth(1, grid->columnWidth(1) + taken);
        missing -= taken;
    }
}

// The panel's own orange: colour value 37119 (blue x 65536 + green x 256 + red).
const QColor StatusColour(255, 144, 0);

} // namespace

void TFormTestBench::buildGridPanel(QWidget* client) {
    PanelGrid = panel(client, "PanelGrid", 582, 61, 198, 534);

    Label2 = place(new QLabel(QStringLiteral("Progress"), PanelGrid), "Label2", 6, 3, 180, 16);
    ProgressBar1 = place(new QProgressBar(PanelGrid), "ProgressBar1", 4, 21, 190, 16);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    // The grid follows the current step, so it gives room to the history strip below it.
    GridTestData = place(new QTableWidget(PanelGrid), "GridTestData", 2, 42, 194, HistoryTop - 4 - 42);
    GridTestData->setColumnCount(4);
    for (int column = 0; column < 4; ++column)
        GridTestData->setColumnWidth(column, GridColumnWidths[column]);
    fitStepColumn(GridTestData);
    GridTestData->verticalHeader()->hide();
    GridTestData->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    GridTestData->verticalHeader()->setMinimumSectionSize(GridRowHeight);
    GridTestData->verticalHeader()->setDefaultSectionSize(GridRowHeight);
    GridTestData->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    GridTestData->horizontalHeader()->setFixedHeight(GridRowHeight + 4);
    GridTestData->horizontalHeader()->setHighlightSections(false);
    GridTestData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridTestData->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridTestData->setSelectionMode(QAbstractItemView::ContiguousSelection);
    GridTestData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridTestData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GridTestData->setShowGrid(true);

    HistoryStrip = new ClientHistoryStrip(m_connectionName, PanelGrid);
    HistoryStrip->setGeometry(2, HistoryTop, 194, SummaryTop - 2 - HistoryTop);

    GroupBoxDataSummary = place(new QGroupBox(QStringLiteral("Data Summary"), PanelGrid),
                                "GroupBoxDataSummary", 2, SummaryTop, 194, 158);
    // Caption over value: the longest mode captions need the whole width.
    struct Pair {
        QLabel** caption;
        const char* captionName;
        QString captionText;
        QLabel** value;
        const char* valueName;
    };
    const Pair pairs[] = {
        {&LabelMode, "LabelMode", QString(), &LabelModeValue, "LabelModeValue"},
        {&LabelHitRatio, "LabelHitRatio", QStringLiteral("Hits/Lights:"), &LabelHitRatioValue,
         "LabelHitRatioValue"},
        {&LabelMissRatio, "LabelMissRatio", QStringLiteral("No-Go Hits:"), &LabelMissRatioValue,
         "LabelMissRatioValue"},
        {&LabelNumLights, "LabelNumLights", QStringLiteral("Number of Lights"), &LabelNumLightsValue,
         "LabelNumLightsValue"},
    };
    int y = 18;
    for (const Pair& pair : pairs) {
        *pair.caption =
            place(new QLabel(pair.captionText, GroupBoxDataSummary), pair.captionName, 8, y, 180, 16);
        auto* value = place(new QLabel(GroupBoxDataSummary), pair.valueName, 20, y + 16, 168, 16);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        *pair.value = value;
        y += 34;
    }
    // Only the go/no-go modes show the no-go hits.
    LabelMissRatio->hide();
    LabelMissRatioValue->hide();

    PanelUSBStatus =
        place(new QLabel(PanelStatusText(false, false, 0), client), "PanelUSBStatus", 4, 571, 316, 24);
    PanelUSBStatus->setFrameShape(QFrame::Panel);
    PanelUSBStatus->setFrameShadow(QFrame::Sunken);
    PanelUSBStatus->setAlignment(Qt::AlignCenter);
    PanelUSBStatus->setAutoFillBackground(true);
    QPalette status = PanelUSBStatus->palette();
    status.setColor(QPalette::Window, StatusColour);
    PanelUSBStatus->setPalette(status);
}

} // namespace kez
