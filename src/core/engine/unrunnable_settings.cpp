#include "unrunnable_settings.h"

#include "data/test_mode.h"

namespace kez {

UnrunnableSetting unrunnableSetting(int modeCode, int randomMinMs, int randomMaxMs,
                                    const AdjacencyOffset& offset) {
    const TestMode& mode = testMode(modeCode);
    if (mode.lightKind == LightKind::Simultaneous && pairsLightWithItself(offset))
        return UnrunnableSetting::SelfPairedLights;
    // An equal minimum and maximum is a range of one value, which the bench draws happily.
    if (mode.timingKind == TimingKind::RandomInterval && randomMaxMs < randomMinMs)
        return UnrunnableSetting::ReversedRandomRange;
    return UnrunnableSetting::None;
}

} // namespace kez
