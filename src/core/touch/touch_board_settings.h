#pragma once
// The touch board's settings: which screen it goes on, the screen's size in millimetres where the
// system reports it wrongly, the lights' diameter and the space between them in millimetres, and
// the display's and touch screen's delay. They have no room in the fixed-size settings record
// (other tools read its 116 bytes), so they live in kez-trainer.ini beside it, group "touchBoard".

#include <QSizeF>
#include <QString>

namespace kez {

class RootFolder;

struct TouchBoardSettings {
    // The screen the board goes on: its number from 1 or its name; empty: the second screen
    // when there are two or more.
    QString screen;
    // The screen's visible size in mm; 0: as the system reports it.
    int screenWidthMm = 0;
    int screenHeightMm = 0;
    int lightDiameterMm = 40;
    // The clear space between two neighbouring lights, edge to edge.
    int lightSpacingMm = 20;
    // Taken off every reaction time recorded on the board (what the frame that lights a light
    // takes to reach the eye, and the touch screen to report the finger).
    int displayDelayMs = 0;

    bool operator==(const TouchBoardSettings&) const = default;
};

// The ranges the settings dialog and the file keep to.
inline constexpr int MaxScreenSideMm = 5000;
inline constexpr int MinLightDiameterMm = 5;
inline constexpr int MaxLightDiameterMm = 500;
inline constexpr int MaxLightSpacingMm = 500;
inline constexpr int MaxDisplayDelayMs = 500;

// The screen's size in mm the board lays its lights out on: the settings' width and height where
// given, the size the system reports (`reported`) for the rest.
QSizeF boardScreenMillimetres(const QSizeF& reported, const TouchBoardSettings& settings);

// Read from kez-trainer.ini; a missing or unreadable value takes its default, one out of range is
// clamped into it.
TouchBoardSettings loadTouchBoardSettings(const RootFolder& root);
// Written whole or not at all. False, with the cause in *error, when the file cannot be written.
bool storeTouchBoardSettings(const RootFolder& root, const TouchBoardSettings& settings, QString* error);

} // namespace kez
