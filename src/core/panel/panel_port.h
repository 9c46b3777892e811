#pragma once
// What the run engine needs from the light panel: the bench-side panel operations.
// PanelOps implements it over the panel link; tests may use a recording fake.

namespace kez {

class PanelPort {
public:
    virtual ~PanelPort() = default;
    // Lights (Q, L) (1-based) in the given brightness bytes; remembers its channel as the last lit.
    virtual void lightOn(int q, int l, int red, int green, int blue) = 0;
    // Lights the light at the bench's adjacency offset from (Q, L).
    virtual void lightOnAdjacent(int q, int l, int red, int green, int blue) = 0;
    virtual void allLightsOff() = 0;
    // Start of a test: link state back to idle and, when a panel is connected, its report
    // mode (2 for two-light tests, else 0) and all lights off.
    virtual void resetPanelLink(bool simultaneous) = 0;
    // Channel of a newly struck light, or -1.
    virtual int readHit() = 0;
    // 1 when both lit lights are struck, else -1.
    virtual int readDoubleHit() = 0;
};

} // namespace kez
