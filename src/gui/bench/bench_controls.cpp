/*
 * Wires the bench window's controls to run-engine commands, with the engine as each connection's
 * context. Interval edits pass their text on every change, and the five go and five no-go radio
 * buttons and swatches map by position to colour choices 0 to 4. The custom-colour buttons open
 * the bench's shared colour dialog, starting from the colour the model holds now. The intensity
 * slider and comment box pass their values straight on. Controls never change their own state
 * here; the engine's answers come back through the bench view.
 */
#include "bench/bench_controls.h"

#include "bench/light_shape.h"
#include "bench/test_bench.h"
#include "engine/run_engine.h"

#include <QColorDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace kez {

namespace {

// Asks for a custom colour starting from `current`; the chosen colour, or nothing on Cancel.
std::optional<ColourValue> pickColour(QColorDialog& dialog, ColourValue current) {
    // The dialog works in QColor, so the stored value goes through its red, green and blue parts
    // both ways.
    const RgbColour rgb = rgbOf(current);
    dialog.setCurrentColor(QColor(rgb.red, rgb.green, rgb.blue));
    // Modal: the custom colour stays unchanged unless the dialog is accepted.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor chosen = dialog.selectedColor();
    return colourValueOf(RgbColour{chosen.red(), chosen.green(), chosen.blue()});
}

} // namespace

void connectBenchControls(TFormTestBench& bench, RunEngine& engine) {
    RunEngine* e = &engine;
    // Typing and the arrows both end in the edit's text; the engine reads it at Run.
    QObject::connect(bench.MaskEditIBL, &QLineEdit::textChanged, e, &RunEngine::setFixedIntervalText);
    // Both bounds are sent as raw text on each keystroke, not parsed here.
    QObject::connect(bench.MaskEditIBLFrom, &QLineEdit::textChanged, e, &RunEngine::setRandomMinText);
    QObject::connect(bench.MaskEditIBLTo, &QLineEdit::textChanged, e, &RunEngine::setRandomMaxText);

    // The four arrays share one order, so index 3 is custom colour 1 in every one of them, for the
    // buttons and the swatches alike.
    const std::array<QRadioButton*, 5> go = {bench.RadioButtonRed, bench.RadioButtonGreen,
                                             bench.RadioButtonBlue, bench.RadioButtonUserColor1,
                                             bench.RadioButtonUserColor2};
    const std::array<LightShape*, 5> goSwatches = {bench.PanelGoRed, bench.PanelGoGreen, bench.PanelGoBlue,
                                                   bench.CustomColor1, bench.CustomColor2};
    const std::array<QRadioButton*, 5> noGo = {bench.RadioButtonNGRed, bench.RadioButtonNGGreen,
                                               bench.RadioButtonNGBlue, bench.RadioButtonNGUserColor1,
                                               bench.RadioButtonNGUserColor2};
    const std::array<LightShape*, 5> noGoSwatches = {bench.PanelNGRed, bench.PanelNGGreen, bench.PanelNGBlue,
                                                     bench.NGCustomColor1, bench.NGCustomColor2};
    for (int choice = 0; choice < 5; ++choice) {
        // Each lambda captures its own copy of the index, so all ten connections stay distinct.
        QObject::connect(go[choice], &QRadioButton::clicked, e, [e, choice] { e->chooseGoColour(choice); });
        QObject::connect(noGo[choice], &QRadioButton::clicked, e,
                         [e, choice] { e->chooseNoGoColour(choice); });
        // A swatch press counts only while its colour group box is enabled.
        QObject::connect(goSwatches[choice], &LightShape::mousePressed, e, [e, &bench, choice] {
            if (bench.GroupBoxGoColor->isEnabled())
                e->chooseGoColour(choice);
        });
        QObject::connect(noGoSwatches[choice], &LightShape::mousePressed, e, [e, &bench, choice] {
            // A no-go swatch goes through a separate engine command from its radio button, unlike
            // the go swatch.
            if (bench.GroupBoxNGColor->isEnabled())
                e->clickNoGoSwatch(choice);
        });
    }

    const std::array<QPushButton*, 2> goPicks = {bench.ColorPick1, bench.ColorPick2};
    const std::array<QPushButton*, 2> noGoPicks = {bench.ColorPickNG1, bench.ColorPickNG2};
    for (int index = 0; index < 2; ++index) {
        QObject::connect(goPicks[index], &QPushButton::clicked, e, [e, &bench, index] {
            // Read from the model's snapshot, so the dialog starts from the engine's value, not
            // from what the button shows.
            const ColourValue current = e->model().snapshot().colours.goCustom(index);
            if (const auto chosen = pickColour(*bench.ColorDialog, current))
                e->setGoCustomColour(index, *chosen);
        });
        QObject::connect(noGoPicks[index], &QPushButton::clicked, e, [e, &bench, index] {
            const ColourValue current = e->model().snapshot().colours.noGoCustom(index);
            if (const auto chosen = pickColour(*bench.ColorDialog, current))
                e->setNoGoCustomColour(index, *chosen);
        });
    }

    QObject::connect(bench.TrackBarIntensity, &QSlider::valueChanged, e, &RunEngine::setIntensity);
    // textChanged carries no text, so the whole comment is read again and sent on each edit.
    QObject::connect(bench.MemoTestComments, &QPlainTextEdit::textChanged, e,
                     [e, &bench] { e->setComment(bench.MemoTestComments->toPlainText()); });
}

} // namespace kez
