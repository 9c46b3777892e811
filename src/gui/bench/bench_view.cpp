/*
 * Copies a BenchState snapshot onto the bench window's widgets, with one helper for each aspect.
 * renderBench runs only the helpers whose BenchAspect bit is set, so a caller can pass just the
 * aspects that changed. The helpers read the state, the extras and the station's USB link, and
 * they write only to widgets. Line edits, the mode combo, the radio buttons, the slider, the
 * arrows and the memo are written under a QSignalBlocker. Grid cells, line edits, the memo and
 * light shapes are left alone when they already hold the value, so rendering an unchanged state
 * again causes no edits.
 */
#include "bench/bench_view.h"

#include "bench/bench_station.h"
#include "bench/light_shape.h"
#include "bench/test_bench.h"
#include "bench/up_down.h"
#include "panel/cusb.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>

namespace kez {

namespace {

// Converts an engine colour value to a QColor through its RGB triple, for the four custom-colour
// swatches.
QColor colourOf(ColourValue value) {
    const RgbColour rgb = rgbOf(value);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Writes the line edit only when its text differs, with its signals blocked, so an unchanged field
// keeps its cursor and no textChanged handler runs.
void setText(QLineEdit* edit, const QString& text) {
    if (edit->text() == text)
        return;
    const QSignalBlocker block(edit);
    edit->setText(text);
    // A name longer than the field shows its start, not its end.
    edit->setCursorPosition(0);
}

// Creates the cell's item on first use, and the table takes ownership through setItem. After that
// the text is changed only when it differs, which spares repaints when an unchanged grid is
// rendered again.
void setCell(QTableWidget* grid, int row, int column, const QString& text) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        grid->setItem(row, column, new QTableWidgetItem(text));
        return;
    }
    if (item->text() != text)
        item->setText(text);
}

// Each state row has four columns. Column 1 is compared to spot a new sequence, and column 2 is
// scanned to find the row being played.
void renderGrid(TFormTestBench& bench, const BenchState& state) {
    QTableWidget* grid = bench.GridTestData;
    const int rows = static_cast<int>(state.rows.size());
    // A new sequence (loaded, shuffled) is shown from its first row.
    bool newSequence = grid->rowCount() != rows;
    // The sequence counts as new when the row count changed or any column-1 text differs, and the
    // loop stops at the first difference. Example: the same 10 rows, but row 3 now reads
    // differently, so newSequence becomes true at row 3.
    for (int row = 0; row < rows && !newSequence; ++row) {
        const QTableWidgetItem* item = grid->item(row, 1);
        // A row that has no item yet compares as empty text, so it matches an empty state cell.
        newSequence = (item ? item->text() : QString()) != state.rows[row][1];
    }
    // The row count is set before the cells, so that setCell has rows to write into; a smaller
    // count drops the trailing rows.
    if (grid->rowCount() != rows)
        grid->setRowCount(rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 4; ++column)
            setCell(grid, row, column, state.rows[row][column]);
    // During a test the row being played stays in view.
    if (state.running) {
        int current = 0;
        // The current row is the first row with an empty column 2, or the last row when every row
        // is filled. Example: rows 0 and 1 are filled and row 2 is empty, so current stops at 2;
        // with 3 rows all filled it also stops at 2, the last one.
        while (current + 1 < rows && !state.rows[current][2].isEmpty())
            ++current;
        grid->scrollToItem(grid->item(current, 0));
    } else if (newSequence) {
        grid->scrollToTop();
    }
    // Only the headers of columns 2 and 3 follow the state. An existing header item is renamed in
    // place, and a column without a header item is left as it is.
    for (int column : {2, 3}) {
        const QString& header = column == 2 ? state.header2 : state.header3;
        if (QTableWidgetItem* item = grid->horizontalHeaderItem(column); item && item->text() != header)
            item->setText(header);
    }
}

void renderLights(TFormTestBench& bench, const BenchState& state) {
    const QColor face = bench.palette().color(QPalette::Button);
    // Sections and lights are counted from 1, matching state.light and bench.lightShape.
    for (int q = 1; q <= BenchSections; ++q) {
        for (int l = 1; l <= BenchLightsPerSection; ++l) {
            const LightLook& look = state.light(q, l);
            LightShape* shape = bench.lightShape(q, l);
            const QColor fill = lightFillColour(look.fill);
            // An invalid colour from lightFillColour falls back to the window's button colour, the
            // colour FormCreate gives every light at start.
            shape->setFillColour(fill.isValid() ? fill : face);
            shape->setOutline(look.dottedOutline ? LightShape::Outline::Dotted : LightShape::Outline::Solid);
            shape->setPattern(look.noGoPattern ? LightShape::Pattern::DiagonalCross
                                               : LightShape::Pattern::Solid);
            shape->setVisible(look.visible);
        }
    }
}

// Copies the captions and values as they are, with no comparison first, and sets the progress bar
// from state.progress.
void renderSummary(TFormTestBench& bench, const BenchState& state) {
    bench.LabelMode->setText(state.modeCaption);
    bench.LabelModeValue->setText(state.modeValue);
    bench.LabelHitRatio->setText(state.hitRatioCaption);
    bench.LabelHitRatioValue->setText(state.hitRatioValue);
    bench.LabelMissRatio->setText(state.missRatioCaption);
    bench.LabelMissRatioValue->setText(state.missRatioValue);
    bench.LabelNumLightsValue->setText(state.numLightsValue);
    bench.ProgressBar1->setValue(state.progress);
}

void renderControls(TFormTestBench& bench, const BenchState& state, const BenchViewExtras& extras) {
    const BenchControls& c = state.controls;
    // The five panels and the results button follow benchEnabled together, so none of them takes
    // input while it is false.
    for (QWidget* panel : std::initializer_list<QWidget*>{
             bench.PanelIdentity, bench.PanelProtocol, bench.PanelModifiers, bench.PanelGrid, bench.PanelTest,
             static_cast<QWidget*>(bench.ButtonResults)})
        panel->setEnabled(c.benchEnabled);
    // Each top-level menu is switched through its menuAction, which greys its title in the menu
    // bar; the Options menu is not in this list.
    for (QMenu* menu : {bench.MenuFile, bench.MenuUser, bench.MenuProtocol, bench.MenuResults,
                        bench.MenuWorkspace, bench.MenuHelp})
        menu->menuAction()->setEnabled(c.benchEnabled);
    // Options stays open during a test, so the sounds can be muted; only the settings wait.
    bench.mnSettings->setEnabled(c.benchEnabled);
    // The panel link changes only between tests, and only while no light panel is connected.
    if (bench.mnUseVirtualPanel)
        bench.mnUseVirtualPanel->setEnabled(c.benchEnabled && !bench.station().usb().connected());
    bench.ButtonShuffle->setEnabled(c.shuffleEnabled);
    bench.MenuShuffle->setEnabled(c.shuffleEnabled);
    // The button and the menu item start the same program; neither while two benches are linked.
    bench.btTesting->setEnabled(c.testingEnabled && extras.detectionAllowsTesting);
    bench.MenuTestingProgram->setEnabled(c.testingEnabled && extras.detectionAllowsTesting);
    for (QGroupBox* box : {bench.GroupBoxMode, bench.GroupBoxFixedTimeInterval,
                           bench.GroupBoxRandomTimeInterval, bench.GroupBoxGoColor, bench.GroupBoxNGColor,
                           bench.GroupBoxSecondTarget, bench.GroupBoxLightIntensity})
        box->setEnabled(c.modifiersEnabled);
    {
        // The check mark is set with signals blocked, so no toggled handler runs; the block ends
        // before the enabled state is set.
        const QSignalBlocker block(bench.CheckBoxProtocolMod);
        bench.CheckBoxProtocolMod->setChecked(c.protocolModChecked);
    }
    bench.CheckBoxProtocolMod->setEnabled(c.protocolModCheckEnabled && extras.detectionAllowsTesting);
    bench.GroupBoxFixedTimeInterval->setVisible(c.fixedIntervalVisible);
    bench.GroupBoxRandomTimeInterval->setVisible(c.randomIntervalVisible);
    bench.GroupBoxSecondTarget->setVisible(c.secondTargetVisible);
    bench.GroupBoxNGColor->setVisible(c.noGoColourVisible);
    // The go colour applies to every mode, so its box is always offered.
    bench.GroupBoxGoColor->setVisible(true);
    bench.LabelHitRatio->setVisible(c.hitRatioVisible);
    bench.LabelHitRatioValue->setVisible(c.hitRatioVisible);
    bench.LabelMissRatio->setVisible(c.missRatioVisible);
    bench.LabelMissRatioValue->setVisible(c.missRatioVisible);
    // Only the outer-ring circles of the adjacency picker follow the flag; the other circles keep
    // their visibility.
    for (int circle = 0; circle < AdjacencyPickerShapeCount; ++circle)
        if (isOuterRingCircle(circle))
            bench.OffsetShapes[circle]->setVisible(c.adjacencyOuterRingVisible);
}

// Sets an interval's text field and, when the text parses as an integer, its arrows to the same
// value. Text that does not parse, such as empty text, leaves the arrows' value untouched.
void setInterval(QLineEdit* edit, UpDown* arrows, const QString& text) {
    setText(edit, text);
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok) {
        const QSignalBlocker block(arrows);
        arrows->setValue(value);
    }
}

void renderMode(TFormTestBench& bench, const BenchState& state) {
    // A negative modeIndex leaves the combo as it is. Otherwise the index changes only when it
    // differs, with signals blocked so ComboBoxExModeChange does not run.
    if (state.modeIndex >= 0 && bench.ComboBoxExMode->currentIndex() != state.modeIndex) {
        const QSignalBlocker block(bench.ComboBoxExMode);
        bench.ComboBoxExMode->setCurrentIndex(state.modeIndex);
    }
    setInterval(bench.MaskEditIBL, bench.UpDownIBL, state.fixedIntervalText);
    setInterval(bench.MaskEditIBLFrom, bench.UpDownIBLFrom, state.randomMinText);
    setInterval(bench.MaskEditIBLTo, bench.UpDownIBLTo, state.randomMaxText);
}

void renderColours(TFormTestBench& bench, const BenchState& state) {
    const ColourSelection& colours = state.colours;
    // The go and no-go lists share one order, indexes 0 to 4: red, green, blue, user colour 1 and
    // user colour 2, matching goChoice() and noGoChoice().
    const std::array<QRadioButton*, 5> go = {bench.RadioButtonRed, bench.RadioButtonGreen,
                                             bench.RadioButtonBlue, bench.RadioButtonUserColor1,
                                             bench.RadioButtonUserColor2};
    const std::array<QRadioButton*, 5> noGo = {bench.RadioButtonNGRed, bench.RadioButtonNGGreen,
                                               bench.RadioButtonNGBlue, bench.RadioButtonNGUserColor1,
                                               bench.RadioButtonNGUserColor2};
    // Each button is set explicitly to whether its index is the choice, under a signal block. Each
    // no-go button also takes its enabled state from noGoChoiceEnabled.
    for (int choice = 0; choice < 5; ++choice) {
        {
            const QSignalBlocker block(go[choice]);
            go[choice]->setChecked(colours.goChoice() == choice);
        }
        // This block lasts to the end of the loop body, so it covers setEnabled as well.
        const QSignalBlocker block(noGo[choice]);
        noGo[choice]->setChecked(colours.noGoChoice() == choice);
        noGo[choice]->setEnabled(colours.noGoChoiceEnabled(choice));
    }
    bench.CustomColor1->setFillColour(colourOf(colours.goCustom(0)));
    bench.CustomColor2->setFillColour(colourOf(colours.goCustom(1)));
    bench.NGCustomColor1->setFillColour(colourOf(colours.noGoCustom(0)));
    bench.NGCustomColor2->setFillColour(colourOf(colours.noGoCustom(1)));
    {
        // The slider is moved with its signals blocked, so showing the intensity does not report a
        // new value.
        const QSignalBlocker block(bench.TrackBarIntensity);
        bench.TrackBarIntensity->setValue(colours.intensity());
    }
    bench.GroupBoxLightIntensity->setTitle(colours.intensityCaption());
}

void renderAdjacency(TFormTestBench& bench, const BenchState& state) {
    // The chosen offset's circle and the circle of offset {0, 0} are painted black and every other
    // circle white; when both functions give the same circle, only that one is black.
    const int filled = filledAdjacencyCircle(state.adjacency);
    const int origin = adjacencyCircleOf(AdjacencyOffset{0, 0});
    for (int circle = 0; circle < AdjacencyPickerShapeCount; ++circle)
        bench.OffsetShapes[circle]->setFillColour(circle == filled || circle == origin ? Qt::black
                                                                                       : Qt::white);
    bench.OffsetValue->setText(state.adjacencyText);
}

void renderIdentity(TFormTestBench& bench, const BenchState& state) {
    setText(bench.EditName, state.clientName);
    setText(bench.EditUID, state.clientId);
    setText(bench.EditAdmin, state.adminName);
    setText(bench.EditAdminID, state.adminId);
    setText(bench.EditProtocolName, state.protocolName);
    setText(bench.EditPID, state.protocolId);
    // The memo is rewritten only when its text differs, since setPlainText also clears its undo
    // history; its signals are blocked during the write.
    if (bench.MemoTestComments->toPlainText() != state.comment) {
        const QSignalBlocker block(bench.MemoTestComments);
        bench.MemoTestComments->setPlainText(state.comment);
    }
}

} // namespace

// Runs the helpers for the set bits in this fixed order, and unset bits leave those widgets
// exactly as they were. FormShow passes BenchAspects(0xFF) for its first render.
void renderBench(TFormTestBench& bench, const BenchState& state, BenchAspects aspects,
                 const BenchViewExtras& extras) {
    if (aspects & BenchAspect::Grid)
        renderGrid(bench, state);
    if (aspects & BenchAspect::Lights)
        renderLights(bench, state);
    if (aspects & BenchAspect::Summary)
        renderSummary(bench, state);
    if (aspects & BenchAspect::Controls)
        renderControls(bench, state, extras);
    if (aspects & BenchAspect::Mode)
        renderMode(bench, state);
    if (aspects & BenchAspect::Colours)
        renderColours(bench, state);
    if (aspects & BenchAspect::Adjacency)
        renderAdjacency(bench, state);
    if (aspects & BenchAspect::Identity)
        renderIdentity(bench, state);
}

} // namespace kez
