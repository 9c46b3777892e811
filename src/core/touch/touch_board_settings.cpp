/*
 * Maps the touch board settings to keys in the trainer's ini file. Loading reads each key, falling
 * back to the struct's defaults and clamping into the header's ranges; storing hands all six keys
 * to a single setValues call. boardScreenMillimetres lets a configured side override the system's
 * report, one side at a time.
 */
#include "touch_board_settings.h"

#include "settings/trainer_ini.h"

#include <algorithm>

namespace kez {

namespace {

const QString ScreenKey = QStringLiteral("touchBoard/screen");
const QString ScreenWidthKey = QStringLiteral("touchBoard/screenWidthMm");
const QString ScreenHeightKey = QStringLiteral("touchBoard/screenHeightMm");
const QString DiameterKey = QStringLiteral("touchBoard/lightDiameterMm");
const QString SpacingKey = QStringLiteral("touchBoard/lightSpacingMm");
const QString DelayKey = QStringLiteral("touchBoard/displayDelayMs");

// A value that is not a whole number (missing, empty or "40.5") takes the fallback; a readable one
// is clamped, so a diameter of 900 becomes 500.
int readInt(const TrainerIni& ini, const QString& key, int fallback, int minimum, int maximum) {
    bool ok = false;
    const int value = ini.value(key).toString().trimmed().toInt(&ok);
    return ok ? std::clamp(value, minimum, maximum) : fallback;
}

} // namespace

QSizeF boardScreenMillimetres(const QSizeF& reported, const TouchBoardSettings& settings) {
    // Each side is chosen on its own: width 1210 with height 0 uses 1210 and the reported height.
    return QSizeF(settings.screenWidthMm > 0 ? settings.screenWidthMm : reported.width(),
                  settings.screenHeightMm > 0 ? settings.screenHeightMm : reported.height());
}

TouchBoardSettings loadTouchBoardSettings(const RootFolder& root) {
    const TrainerIni ini(root);
    const TouchBoardSettings defaults;
    TouchBoardSettings settings;
    // Stored text is only trimmed; empty leaves the choice to the default screen.
    settings.screen = ini.value(ScreenKey).toString().trimmed();
    settings.screenWidthMm = readInt(ini, ScreenWidthKey, defaults.screenWidthMm, 0, MaxScreenSideMm);
    settings.screenHeightMm = readInt(ini, ScreenHeightKey, defaults.screenHeightMm, 0, MaxScreenSideMm);
    // The diameter cannot fall below MinLightDiameterMm, the same floor boardFitRefusal checks its
    // suggestion against.
    settings.lightDiameterMm =
        readInt(ini, DiameterKey, defaults.lightDiameterMm, MinLightDiameterMm, MaxLightDiameterMm);
    settings.lightSpacingMm = readInt(ini, SpacingKey, defaults.lightSpacingMm, 0, MaxLightSpacingMm);
    settings.displayDelayMs = readInt(ini, DelayKey, defaults.displayDelayMs, 0, MaxDisplayDelayMs);
    return settings;
}

bool storeTouchBoardSettings(const RootFolder& root, const TouchBoardSettings& settings, QString* error) {
    TrainerIni ini(root);
    return ini.setValues({{ScreenKey, settings.screen},
                          {ScreenWidthKey, settings.screenWidthMm},
                          {ScreenHeightKey, settings.screenHeightMm},
                          {DiameterKey, settings.lightDiameterMm},
                          {SpacingKey, settings.lightSpacingMm},
                          {DelayKey, settings.displayDelayMs}},
                         error);
}

} // namespace kez
