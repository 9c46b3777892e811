#pragma once
// The once-a-second look for the bench's light panel: opens it, learns its id and type, sends
// the timing values, and tells the bench window what to show. Runs on the user-interface
// thread between tests (the window stops it while a test runs and while the test-mode message
// is open).

#include <QString>
#include <optional>

namespace kez {

class Cusb;
class PanelOps;
class PanelLayout;
struct SettingsRecord;

// Status line texts.
QString PanelStatusText(bool connected, bool panelIs32, int panelId);

struct PanelConnection {
    bool connected = false;
    int panelId = 0;        // 3 - unit byte of the identification reply (3 = test mode)
    bool panelIs32 = false; // status bit 0 clear
    bool externalPower = false;
};

// What one pass decided; the window applies it.
struct DetectionPass {
    QString statusText; // for PanelUSBStatus
    PanelConnection panel;
    // MenuSecondPanel: set when this bench's panel was found, empty = keep its state.
    std::optional<bool> secondPanelMenuEnabled;
    bool testingEnabled = true;        // btTesting and CheckBoxProtocolMod
    bool showTestModeMessage = false;  // panel id 3: stop the detection timer, show the box, restart
    bool layoutChanged = false;        // the layout was rebuilt: re-place the shapes, reapply intensity
    std::optional<int> pollIntervalMs; // set USBPoll to this (ScanResolution) when connected
};

class PanelDetector {
public:
    // The layout is switched through selectBenchLayout when needed.
    PanelDetector(Cusb& usb, PanelOps& ops, PanelLayout& layout);

    // True when a panel with unit byte 3 - bench can be opened; leaves the link closed.
    bool probePanel(int bench);
    // One connection attempt; leaves the link open on success and sets PanelConnected on the
    // ops. An identification reply that cannot be read counts as a failed connection.
    PanelConnection connectPanel(int bench, const SettingsRecord& settings);
    // One pass of the detection timer.
    DetectionPass runPass(int benchNumber, bool peerLinked, const SettingsRecord& settings);

    // Last known panel (kept while no panel is connected).
    const PanelConnection& lastPanel() const { return last_; }

private:
    Cusb& usb_;
    PanelOps& ops_;
    PanelLayout& layout_;
    PanelConnection last_;
};

// The box shown when the panel reports its test mode, in the interface's language.
QString PanelTestModeCaption();
QString PanelTestModeMessage();

} // namespace kez
