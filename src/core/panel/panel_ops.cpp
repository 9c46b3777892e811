#include "panel_ops.h"

#include "panel/panel_layout.h"

#include <chrono>
#include <thread>

namespace kez {

namespace {

constexpr int MaxLinkWaits = 32;

std::uint8_t byteOf(int value) {
    return static_cast<std::uint8_t>(value);
}

} // namespace

PanelOps::PanelOps(Cusb& usb, const PanelLayout& layout) : usb_(usb), layout_(layout) {}

int PanelOps::waitLinkIdle() {
    int waits = 0;
    while (linkBusy_.load() && waits < MaxLinkWaits) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++waits;
    }
    return waits;
}

bool PanelOps::acquireLink() {
    for (int waits = 0;; ++waits) {
        if (!linkBusy_.exchange(true))
            return true;
        if (waits >= MaxLinkWaits)
            return false; // go ahead without the flag; our buffer is our own
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void PanelOps::releaseLink(bool held) {
    if (held)
        linkBusy_.store(false);
}

int PanelOps::guardedSend(std::uint8_t b2, std::uint8_t b3, std::uint8_t b4, std::uint8_t b5, std::uint8_t b6,
                          std::uint8_t b7) {
    const bool held = acquireLink();
    const int result = usb_.Send(b2, b3, b4, b5, b6, b7);
    releaseLink(held);
    return result;
}

int PanelOps::guardedReceive(PanelReply& reply) {
    const bool held = acquireLink();
    const int result = usb_.Receive(reply);
    releaseLink(held);
    return result;
}

void PanelOps::sendLight(int channel, int red, int green, int blue) {
    const std::uint8_t sequence = ++seqCounter_; // wraps 255 -> 0
    if (channel < 0)
        return; // a light outside the layout has no channel
    guardedSend(PanelCmdLight, byteOf(channel), byteOf(red), byteOf(green), byteOf(blue), sequence);
}

void PanelOps::lightOn(int q, int l, int red, int green, int blue) {
    const int channel = layout_.channel(q, l);
    lastLitChannel_.store(channel);
    sendLight(channel, red, green, blue);
}

void PanelOps::lightOnAdjacent(int q, int l, int red, int green, int blue) {
    const int channel = layout_.channel(layout_.adjacentQ(q, l), layout_.adjacentL(q, l));
    lastLitAdjacentChannel_.store(channel);
    sendLight(channel, red, green, blue);
}

void PanelOps::allLightsOff() {
    const std::uint8_t sequence = ++seqCounter_;
    guardedSend(PanelCmdLight, PanelChannelAllOff, 0, 0, 0, sequence);
}

void PanelOps::resetPanelLink(bool simultaneous) {
    linkBusy_.store(false);
    lastLitChannel_.store(NoChannel);
    lastLitAdjacentChannel_.store(NoChannel);
    seqCounter_.store(0);
    if (!panelConnected_.load())
        return;
    // Runs before the test's timers start, so it does not take the link.
    usb_.Send(PanelCmdLight, PanelChannelMode, simultaneous ? 2 : 0, 0, 0, 0);
    readHit(); // learns which lights are down already: they are no strikes of this test
    usb_.Send(PanelCmdLight, PanelChannelAllOff, 0, 0, 0, 0);
}

HeldLights HeldLights::of(const PanelReply& reply) {
    return HeldLights{reply[ReplyGroupA], reply[ReplyMaskA], reply[ReplyGroupB], reply[ReplyMaskB]};
}

bool HeldLights::holds(int channel) const {
    if (channel < 0)
        return false;
    const auto inSlot = [channel](int group, int mask) {
        return group != 0 && channel / 8 == group - 1 && (mask & (1 << (channel % 8))) != 0;
    };
    return inSlot(groupA, maskA) || inSlot(groupB, maskB);
}

std::uint32_t HeldLights::packed() const {
    return std::uint32_t(groupA) | std::uint32_t(maskA) << 8 | std::uint32_t(groupB) << 16 |
           std::uint32_t(maskB) << 24;
}

HeldLights HeldLights::unpacked(std::uint32_t packed) {
    return HeldLights{std::uint8_t(packed), std::uint8_t(packed >> 8), std::uint8_t(packed >> 16),
                      std::uint8_t(packed >> 24)};
}

std::optional<PanelOps::HeldChange> PanelOps::readHeldLights() {
    PanelReply reply{};
    if (guardedReceive(reply) != UsbOk)
        return std::nullopt;
    const HeldLights now = HeldLights::of(reply);
    if (now.malformed())
        return std::nullopt;
    return HeldChange{HeldLights::unpacked(lastHeld_.exchange(now.packed())), now};
}

int PanelOps::readHit() {
    // Edge detection per light rather than one latch for the whole panel: an athlete striking
    // with alternate hands presses the next light while the last is still down, and a latch
    // that waits for every light to be up would lose that strike.
    const std::optional<HeldChange> change = readHeldLights();
    if (!change)
        return -1;
    const auto cameDown = [&](int channel) {
        return change->now.holds(channel) && !change->before.holds(channel);
    };
    const int lit = lastLitChannel_.load();
    if (cameDown(lit))
        return lit;
    for (const auto& [group, mask] : {std::pair<int, int>{change->now.groupA, change->now.maskA},
                                      std::pair<int, int>{change->now.groupB, change->now.maskB}}) {
        if (group == 0)
            continue;
        for (int bit = 0; bit < 8; ++bit) {
            const int channel = 8 * (group - 1) + bit;
            if ((mask & (1 << bit)) && cameDown(channel))
                return channel;
        }
    }
    return -1;
}

int PanelOps::readDoubleHit() {
    // The pair counts at the report that first shows both lit lights down, in whichever slots:
    // two lights of one group (a column of the 80-light panel, a row of the landscape panel)
    // arrive in one slot, and other lights held at the same time do not hide the pair.
    const std::optional<HeldChange> change = readHeldLights();
    if (!change)
        return -1;
    const int lit = lastLitChannel_.load();
    const int litAdjacent = lastLitAdjacentChannel_.load();
    const auto bothDown = [&](const HeldLights& held) { return held.holds(lit) && held.holds(litAdjacent); };
    return bothDown(change->now) && !bothDown(change->before) ? 1 : -1;
}

std::optional<PanelReply> PanelOps::readPanelRegister(int address) {
    if (usb_.Send(PanelCmdReadRegister, 0, byteOf(address), 0, 0, 0) != UsbOk)
        return std::nullopt;
    PanelReply reply{};
    if (usb_.Receive(reply) != UsbOk)
        return std::nullopt;
    return reply;
}

void PanelOps::sendTiming(int preambleWidth, int dataWidth) {
    usb_.Send(PanelCmdTiming, byteOf(preambleWidth), byteOf(dataWidth), 0, 0, 0);
}

} // namespace kez
