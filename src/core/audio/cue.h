#pragma once
// The six audio cues of a test and the seam through which the run engine asks for them.

namespace kez {

enum class Cue { CountIn = 0, Go = 1, CorrectHit = 2, IncorrectHit = 3, Miss = 4, Finished = 5 };

class CuePlayer {
public:
    virtual ~CuePlayer() = default;
    // Plays a cue under the sound settings. Called from the user-interface thread and the
    // engine's timer threads; must return within microseconds and never block on a device.
    virtual void playCue(Cue cue) = 0;
};

// For runs that must stay silent (headless runs, tests, no sound device).
class SilentCuePlayer final : public CuePlayer {
public:
    void playCue(Cue) override {}
};

} // namespace kez
