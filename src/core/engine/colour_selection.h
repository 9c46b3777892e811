#pragma once
// The go and no-go colours, their custom swatches, the light intensity and the rule that keeps
// the go and no-go colours apart. What the bench's colour controls show and what goes out to
// the panel with every light command.

#include <QString>
#include <array>
#include <cstdint>

namespace kez {

// A colour as the swatches hold it: blue * 65536 + green * 256 + red.
using ColourValue = std::uint32_t;

struct RgbColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const RgbColour&) const = default;
};

RgbColour rgbOf(ColourValue value);
ColourValue colourValueOf(const RgbColour& rgb);

// Radio-button codes, the same as stored: 0 red, 1 green, 2 blue, 3 and 4 the custom colours.
enum ColourChoice { ChoiceRed = 0, ChoiceGreen = 1, ChoiceBlue = 2, ChoiceCustom1 = 3, ChoiceCustom2 = 4 };

inline constexpr ColourValue WhiteColourValue = 0xFFFFFF;

class ColourSelection {
public:
    // The start-up state: go red, no-go green with no-go red disabled, white swatches, full
    // intensity.
    ColourSelection();

    // The go radio buttons and their swatches.
    void chooseGo(int choice);
    // The no-go radio buttons. A disabled button cannot be chosen; `force` is how a loaded
    // protocol checks the button regardless.
    void chooseNoGo(int choice, bool force = false);
    // A click on a no-go swatch: chooses its button only when that is enabled.
    void clickNoGoSwatch(int choice) { chooseNoGo(choice); }

    // A colour picked for go custom swatch 1 or 2 (index 0 or 1).
    void setGoCustomColour(int index, ColourValue value);
    void setNoGoCustomColour(int index, ColourValue value);

    // The track bar position (1..10).
    void setIntensity(int position);

    // Recomputes the colours sent to the panel: each component times the intensity divided
    // by 10, red divided by 19 instead when the colour-accuracy profile is chosen.
    void applyColours(bool optimiseColour);

    int goChoice() const { return m_goChoice; }
    int noGoChoice() const { return m_noGoChoice; }
    bool noGoChoiceEnabled(int choice) const;
    ColourValue goCustom(int index) const { return m_goCustom.at(index); }
    ColourValue noGoCustom(int index) const { return m_noGoCustom.at(index); }
    RgbColour goBase() const { return m_goBase; }
    RgbColour noGoBase() const { return m_noGoBase; }
    int intensity() const { return m_intensity; }
    RgbColour goColour() const { return m_goColour; }
    RgbColour noGoColour() const { return m_noGoColour; }
    // "Light Intensity 30%" for position 3; "Light Intensity" outside 1..10 (in the interface's
    // language).
    QString intensityCaption() const;

    bool operator==(const ColourSelection&) const = default;

private:
    int m_goChoice = ChoiceRed;
    int m_noGoChoice = ChoiceGreen;
    std::array<bool, 5> m_noGoEnabled{};
    std::array<ColourValue, 2> m_goCustom{WhiteColourValue, WhiteColourValue};
    std::array<ColourValue, 2> m_noGoCustom{WhiteColourValue, WhiteColourValue};
    RgbColour m_goBase{255, 0, 0};
    RgbColour m_noGoBase{0, 255, 0};
    int m_intensity = 10;
    bool m_optimiseColour = false;
    RgbColour m_goColour{255, 0, 0};
    RgbColour m_noGoColour{0, 255, 0};
};

} // namespace kez
