#pragma once
// Records that travel between the bench and the database: a stored protocol as the bench
// loads it, and a finished test as the bench hands it to the save.

#include "colour_selection.h"
#include "data/protocol_parameters.h"
#include "test_summary.h"
#include "touch/touch_board_record.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace kez {

struct ProtocolLight {
    bool noGo = false;
    int q = 0;
    int l = 0;
};

struct ProtocolRecord : ProtocolParameters {
    QString name;
    int panelType = 0; // the PanelTypeCode the protocol was designed for
    std::vector<ProtocolLight> steps; // in step order
};

// One row of `results`.
struct StepResult {
    bool noGo = false;
    int q = 0;
    int l = 0;
    int time1 = 0; // column 2 of the grid, 0 when empty
    int time2 = 0; // column 3 of the grid, 0 when empty
    bool operator==(const StepResult&) const = default;
};

// Everything a finished test stores: the `tests` values in column order (but the id, which the
// insert gives) and one result per step.
struct CompletedTest : ProtocolParameters {
    int batchId = 0;
    QString clientId;
    QString protocolId;
    int panelType = 0;
    QString comment;
    int lightCount = 0;
    TestSummary summary;
    bool protocolModified = false;
    QString adminId;
    // test_CREATION: the wall-clock moment the test ended (stored-time seconds), stamped when it
    // is handed to the save, so a test stored later by a retry keeps its own time.
    qint64 endedSeconds = 0;
    // Set once the test is kept in a file (unsaved_tests.h) and stored with it (table
    // kept_tests), so a kept file whose test is in the database already is never stored again.
    // Empty for a test that was never kept.
    QString keptId;
    // A test run on the touch board: the delay taken off its reaction times and what the board
    // gathered (table touch_board_tests). Nothing for a test on a light panel.
    std::optional<TouchBoardRecord> touchBoard;
    std::vector<StepResult> results;
    std::vector<GridRow> grid; // the grid as the bench showed it at the end
};

// Signed 32-bit reading of a stored colour value (protocols may hold the face-colour marker
// 0x8000000F as -2147483633).
inline ColourValue colourValueFromStored(qint64 stored) {
    return static_cast<ColourValue>(stored);
}
inline qint64 storedFromColourValue(ColourValue value) {
    return static_cast<qint32>(value);
}

} // namespace kez
