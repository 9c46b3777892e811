#include "audio/cue_sounds.h"

#include "audio/sound_player.h"

namespace kez {

CueSoundsStart startCueSounds(CSoundPlayer& player, AudioDeviceOpener& opener, const QStringList& names) {
    CueSoundsStart start;
    player.setReady(false);
    if (player.Init(opener) < 0) {
        start.deviceMessage = SoundDeviceErrorText;
        start.loadError = QStringLiteral("no sound device");
        return start;
    }
    for (const QString& name : names) {
        int id = -1;
        if (!player.LoadSound(name, &id, &start.loadError))
            return start;
    }
    start.ready = true;
    player.setReady(true);
    return start;
}

} // namespace kez
