#pragma once
// Starting the bench's sounds: open the output and load the cue sounds in their fixed order.

#include "audio/cue_rules.h"

#include <QString>
#include <QStringList>

namespace kez {

class AudioDeviceOpener;
class CSoundPlayer;

// The message the operator sees (as an error) when there is no usable sound device and the
// sounds are not muted. The bench works on without sound, and the text says so.
// In the interface's language.
QString SoundDeviceErrorText();
QString SoundDeviceErrorCaption();

struct CueSoundsStart {
    bool ready = false;
    // Non-empty when the device could not be started: show it in an error box (caption
    // SoundDeviceErrorCaption). Empty otherwise, also when a sound failed to load.
    QString deviceMessage;
    // Why loading stopped, for diagnostics; the operator is not told (the cues stay silent).
    QString loadError;
};

// Opens the output through `opener` and loads `names` in order (the cue sounds unless a test
// gives others), stopping at the first that fails. Only when every one loads is the player
// made ready, so the sound ids are the positions in `names`. Call once at start-up, on the
// user-interface thread, after the settings are loaded.
CueSoundsStart startCueSounds(CSoundPlayer& player, AudioDeviceOpener& opener,
                              const QStringList& names = CueSoundNames);

} // namespace kez
