#pragma once
// The bench-side panel operations over the panel link: light a light, all off, report mode,
// read strikes, read a register. Exchanges from the tick thread and the poll thread are kept
// apart by the link-busy flag, taken with an atomic test-and-set after waiting at most
// 32 x 1 ms; an operation that still finds the link busy goes ahead, which is safe because
// every exchange has its own report buffer (Cusb).

#include "panel/cusb.h"
#include "panel/panel_port.h"

#include <atomic>
#include <cstdint>
#include <optional>

namespace kez {

class PanelLayout;

// Report commands and channels.
inline constexpr std::uint8_t PanelCmdLight = 1;
inline constexpr std::uint8_t PanelCmdTiming = 2;
inline constexpr std::uint8_t PanelCmdReadRegister = 0xE0;
inline constexpr int PanelChannelAllOff = 96;
inline constexpr int PanelChannelMode = 144;
inline constexpr int PanelIdentityRegister = 16;
inline constexpr int NoChannel = -2;

// Indexes into PanelReply.
enum PanelReplyByte : int {
    ReplyUnit = 0,
    ReplyStatus = 1,
    ReplyRegister = 2,
    ReplyGroupA = 3,
    ReplyMaskA = 4,
    ReplyGroupB = 5,
    ReplyMaskB = 6,
};
inline constexpr std::uint8_t StatusBit80Lights = 0x01;
inline constexpr std::uint8_t StatusBitExternalPower = 0x80;

// The lights a report shows held down: every held light of up to two groups of 8 channels
// (group A the lowest group with a light down, group B the next), as the panel builds them.
struct HeldLights {
    std::uint8_t groupA = 0;
    std::uint8_t maskA = 0;
    std::uint8_t groupB = 0;
    std::uint8_t maskB = 0;

    static HeldLights of(const PanelReply& reply);
    // A group reported with no light in its mask: the report says nothing it can be trusted for.
    bool malformed() const { return (groupA != 0 && maskA == 0) || (groupB != 0 && maskB == 0); }
    bool holds(int channel) const;
    std::uint32_t packed() const;
    static HeldLights unpacked(std::uint32_t packed);
};

class PanelOps final : public PanelPort {
public:
    // The layout supplies ChannelTable and the adjacency tables; both must outlive this.
    PanelOps(Cusb& usb, const PanelLayout& layout);

    // PanelPort
    void lightOn(int q, int l, int red, int green, int blue) override;
    void lightOnAdjacent(int q, int l, int red, int green, int blue) override;
    void allLightsOff() override;
    void resetPanelLink(bool simultaneous) override;
    // A strike is a light the report shows down that the last report did not: one that was
    // already down (held since an earlier strike, or before its light came on) is no new
    // strike, and lights held elsewhere do not hide one. Where several lights came down since
    // the last report, the lit one counts first, else the lowest.
    int readHit() override;
    // 1 when both lit lights are down and were not both down at the last report.
    int readDoubleHit() override;

    // Sends 0xE0 for the address, then reads one report (no link wait: the caller holds the
    // link, see acquireLink). Empty when either exchange fails.
    std::optional<PanelReply> readPanelRegister(int address);
    // Sends the timing command (preamble and data widths in microseconds).
    void sendTiming(int preambleWidth, int dataWidth);

    // Waits while the link is busy (at most 32 x 1 ms); returns the number of waits made.
    int waitLinkIdle();
    // waitLinkIdle + atomic test-and-set. True when this caller now holds the flag; false when
    // it goes ahead after the bounded wait without it.
    bool acquireLink();
    // Clears the flag if `held` (what acquireLink returned).
    void releaseLink(bool held);

    bool panelConnected() const { return panelConnected_.load(); }
    void setPanelConnected(bool connected) { panelConnected_.store(connected); }
    bool linkBusy() const { return linkBusy_.load(); }
    std::uint8_t seqCounter() const { return seqCounter_.load(); }
    int lastLitChannel() const { return lastLitChannel_.load(); }
    int lastLitAdjacentChannel() const { return lastLitAdjacentChannel_.load(); }
    // Whether the last report read showed `channel` held down.
    bool heldAtLastReport(int channel) const { return HeldLights::unpacked(lastHeld_.load()).holds(channel); }
    Cusb& usb() { return usb_; }

private:
    void sendLight(int channel, int red, int green, int blue);
    // Reads one report: what it shows held down, and what the report before it showed. Empty
    // when the read fails or the report is malformed; the last report then stays as it was.
    struct HeldChange {
        HeldLights before;
        HeldLights now;
    };
    std::optional<HeldChange> readHeldLights();
    // The exchange wrapped in the link guard.
    int guardedSend(std::uint8_t b2, std::uint8_t b3, std::uint8_t b4, std::uint8_t b5, std::uint8_t b6,
                    std::uint8_t b7);
    int guardedReceive(PanelReply& reply);

    Cusb& usb_;
    const PanelLayout& layout_;
    std::atomic<bool> linkBusy_{false};
    std::atomic<std::uint8_t> seqCounter_{0};
    std::atomic<int> lastLitChannel_{NoChannel};
    std::atomic<int> lastLitAdjacentChannel_{NoChannel};
    // The lights the last report showed down (HeldLights, packed): the strike reads run on the
    // poll's thread, and the reset on the command's before the poll starts.
    std::atomic<std::uint32_t> lastHeld_{0};
    std::atomic<bool> panelConnected_{false};
};

} // namespace kez
