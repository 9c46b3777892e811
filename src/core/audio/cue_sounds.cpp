/*
 * Opens the sound output and loads the named sounds, reporting the outcome in a CueSoundsStart.
 * The player is made not ready first, so no cue plays from a half-loaded set. It is made ready
 * again only after the last sound loads.
 */
#include "audio/cue_sounds.h"

#include "audio/sound_player.h"

#include <QCoreApplication>

namespace kez {

QString SoundDeviceErrorText() {
    return QCoreApplication::translate(
        "kez::CueSounds", "No sound output could be opened. The trainer runs on without sound cues; check the "
                          "speakers or the sound settings of the computer and start the trainer again to hear them.");
}

QString SoundDeviceErrorCaption() {
    return QCoreApplication::translate("kez::CueSounds", "KEZ Sound");
}

CueSoundsStart startCueSounds(CSoundPlayer& player, AudioDeviceOpener& opener, const QStringList& names) {
    CueSoundsStart start;
    player.setReady(false);
    // A failed Init gives both the operator's message and a diagnostic, with ready left false.
    if (player.Init(opener) < 0) {
        start.deviceMessage = SoundDeviceErrorText();
        start.loadError = QStringLiteral("no sound device");
        return start;
    }
    for (const QString& name : names) {
        int id = -1;
        // The first failure returns with ready false, and the sounds loaded before it stay in the
        // player.
        if (!player.LoadSound(name, &id, &start.loadError))
            return start;
    }
    start.ready = true;
    player.setReady(true);
    return start;
}

} // namespace kez
