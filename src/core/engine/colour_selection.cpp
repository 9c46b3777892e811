/*
 * Derives the go and no-go colours sent to the panel from the chosen base colours, the custom
 * swatches and the intensity. Every setter first updates the base it affects and then calls
 * applyColours with the remembered accuracy flag, so goColour and noGoColour reflect the latest
 * change. Choosing red, green or blue for go disables that same button on the no-go side. If the
 * no-go choice was on it, the no-go choice moves on: red to green, green to blue, blue to custom
 * 1. A custom go colour re-enables red, green and blue for no-go.
 */
#include "colour_selection.h"

#include <QCoreApplication>
#include <algorithm>

namespace kez {

namespace {

constexpr RgbColour Red{255, 0, 0};
constexpr RgbColour Green{0, 255, 0};
constexpr RgbColour Blue{0, 0, 255};

// Every index into m_noGoEnabled and the custom arrays is guarded by this 0..4 range.
bool isChoice(int choice) {
    return choice >= ChoiceRed && choice <= ChoiceCustom2;
}

// Integer division truncates. At intensity 5, red 255 with divisor 19 gives 1275 / 19 = 67, and
// green 255 gives 1275 / 10 = 127.
RgbColour scaled(const RgbColour& base, int intensity, int redDivisor) {
    return RgbColour{intensity * base.red / redDivisor, intensity * base.green / 10,
                     intensity * base.blue / 10};
}

} // namespace

// Red is the low byte. 660510 (10 * 65536 + 20 * 256 + 30) gives red 30, green 20, blue 10, and
// any bits above the third byte are dropped.
RgbColour rgbOf(ColourValue value) {
    return RgbColour{static_cast<int>(value % 256), static_cast<int>(value / 256 % 256),
                     static_cast<int>(value / 65536 % 256)};
}

// Components must be 0..255. A larger one spills into the next byte.
ColourValue colourValueOf(const RgbColour& rgb) {
    return static_cast<ColourValue>(rgb.blue) * 65536u + static_cast<ColourValue>(rgb.green) * 256u +
           static_cast<ColourValue>(rgb.red);
}

ColourSelection::ColourSelection() {
    // Every no-go button starts enabled except red, because go starts as red.
    m_noGoEnabled.fill(true);
    m_noGoEnabled[ChoiceRed] = false;
}

void ColourSelection::chooseGo(int choice) {
    if (!isChoice(choice))
        return;
    m_goChoice = choice;
    switch (choice) {
    case ChoiceRed:
        m_goBase = Red;
        // The no-go choice is moved only when it collides with the new go colour. Otherwise it is
        // kept.
        if (m_noGoChoice == ChoiceRed) {
            m_noGoChoice = ChoiceGreen;
            m_noGoBase = Green;
        }
        m_noGoEnabled = {false, true, true, true, true};
        break;
    case ChoiceGreen:
        m_goBase = Green;
        if (m_noGoChoice == ChoiceGreen) {
            m_noGoChoice = ChoiceBlue;
            m_noGoBase = Blue;
        }
        m_noGoEnabled = {true, false, true, true, true};
        break;
    case ChoiceBlue:
        m_goBase = Blue;
        if (m_noGoChoice == ChoiceBlue) {
            m_noGoChoice = ChoiceCustom1;
            // Moving no-go to custom 1 also takes that swatch's stored value as the no-go base.
            m_noGoBase = rgbOf(m_noGoCustom[0]);
        }
        m_noGoEnabled = {true, true, false, true, true};
        break;
    default:
        // Go and no-go keep separate custom swatches, so a custom go colour never collides with
        // the no-go choice.
        m_goBase = rgbOf(m_goCustom[choice - ChoiceCustom1]);
        m_noGoEnabled[ChoiceRed] = m_noGoEnabled[ChoiceGreen] = m_noGoEnabled[ChoiceBlue] = true;
        break;
    }
    applyColours(m_optimiseColour);
}

void ColourSelection::chooseNoGo(int choice, bool force) {
    // `force` bypasses only the enabled check. Codes outside 0..4 are still ignored.
    if (!isChoice(choice) || (!force && !m_noGoEnabled[choice]))
        return;
    m_noGoChoice = choice;
    switch (choice) {
    case ChoiceRed:
        m_noGoBase = Red;
        break;
    case ChoiceGreen:
        m_noGoBase = Green;
        break;
    case ChoiceBlue:
        m_noGoBase = Blue;
        break;
    default:
        m_noGoBase = rgbOf(m_noGoCustom[choice - ChoiceCustom1]);
        break;
    }
    applyColours(m_optimiseColour);
}

bool ColourSelection::noGoChoiceEnabled(int choice) const {
    return isChoice(choice) && m_noGoEnabled[choice];
}

void ColourSelection::setGoCustomColour(int index, ColourValue value) {
    if (index < 0 || index > 1)
        return;
    m_goCustom[index] = value;
    // A swatch change alters the base colour only when that swatch is the one currently chosen.
    if (m_goChoice == ChoiceCustom1 + index)
        m_goBase = rgbOf(value);
    applyColours(m_optimiseColour);
}

void ColourSelection::setNoGoCustomColour(int index, ColourValue value) {
    if (index < 0 || index > 1)
        return;
    m_noGoCustom[index] = value;
    if (m_noGoChoice == ChoiceCustom1 + index)
        m_noGoBase = rgbOf(value);
    applyColours(m_optimiseColour);
}

void ColourSelection::setIntensity(int position) {
    // Positions outside 1..10 are clamped, for example 0 becomes 1 and 12 becomes 10.
    m_intensity = std::clamp(position, 1, 10);
    applyColours(m_optimiseColour);
}

void ColourSelection::applyColours(bool optimiseColour) {
    // The flag is stored so that later setters recompute with the same red divisor.
    m_optimiseColour = optimiseColour;
    // At intensity 10, red 255 is sent as 134 with the accuracy profile (2550 / 19) and as 255
    // without it.
    const int redDivisor = optimiseColour ? 19 : 10;
    m_goColour = scaled(m_goBase, m_intensity, redDivisor);
    m_noGoColour = scaled(m_noGoBase, m_intensity, redDivisor);
}

QString ColourSelection::intensityCaption() const {
    if (m_intensity >= 1 && m_intensity <= 10)
        return QCoreApplication::translate("kez::ColourSelection", "Light Intensity %1%").arg(m_intensity * 10);
    return QCoreApplication::translate("kez::ColourSelection", "Light Intensity");
}

} // namespace kez
