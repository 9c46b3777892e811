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
    readHit(); // refreshes the hit latch from the panel's present report
    usb_.Send(PanelCmdLight, PanelChannelAllOff, 0, 0, 0, 0);
}

int PanelOps::readHit() {
    PanelReply reply{};
    if (guardedReceive(reply) != UsbOk)
        return -1;
    const int group = reply[ReplyGroupA];
    if (group == 0) {
        hitLatch_.store(false);
        return -1;
    }
    if (hitLatch_.load())
        return -1; // already reported; the player has not let go yet
    const int mask = reply[ReplyMaskA];
    for (int bit = 0; bit < 8; ++bit) {
        if (mask & (1 << bit)) {
            hitLatch_.store(true);
            return 8 * (group - 1) + bit;
        }
    }
    return -1;
}

int PanelOps::readDoubleHit() {
    PanelReply reply{};
    if (guardedReceive(reply) != UsbOk)
        return -1;
    const int groupA = reply[ReplyGroupA];
    const int groupB = reply[ReplyGroupB];
    // The panel reports each struck group once: two lights of one group (a column of the
    // 80-light panel, a row of the landscape panel) arrive in slot A alone, so slot B may be
    // empty and the pair still struck.
    if (!doubleHitLatch_.load() && (groupA != 0 || groupB != 0)) {
        const int lit = lastLitChannel_.load();
        const int litAdjacent = lastLitAdjacentChannel_.load();
        bool litStruck = false;
        bool adjacentStruck = false;
        const auto scan = [&](int group, int mask) {
            if (group == 0)
                return;
            for (int bit = 0; bit < 8; ++bit) {
                if (!(mask & (1 << bit)))
                    continue;
                const int channel = 8 * (group - 1) + bit;
                litStruck = litStruck || channel == lit;
                adjacentStruck = adjacentStruck || channel == litAdjacent;
            }
        };
        scan(groupB, reply[ReplyMaskB]);
        scan(groupA, reply[ReplyMaskA]);
        if (litStruck && adjacentStruck) {
            doubleHitLatch_.store(true);
            return 1;
        }
    }
    if (groupA == 0 && groupB == 0)
        doubleHitLatch_.store(false);
    return -1;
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
