/*
 * Emulates the panel firmware behind HID feature reports. handleSetFeature decodes a light, timing
 * or register-read command, logs each light command with the clock time, and updates the shown
 * lights and report mode. handleGetFeature builds the reply from the unit byte, light count, last
 * register value and the lights held down. press and release stand for the athlete's hands, while
 * setPlugged and setFault stand for the cable and failure cases. One mutex guards all state, and
 * changed() is emitted only after the lock is dropped.
 */
#include "virtual_panel.h"

#include "panel/panel_ops.h"

#include <algorithm>
#include <cstring>

namespace kez {

namespace {
constexpr std::uint8_t CmdLight = 1;
constexpr std::uint8_t CmdTiming = 2;
constexpr std::uint8_t CmdReadRegister = 0xE0;
constexpr int IdentityRegister = 16;
constexpr std::size_t ReportSize = 9;
} // namespace

VirtualPanel::VirtualPanel(const Clock& clock, VirtualPanelConfig config, QObject* parent)
    : QObject(parent), clock_(clock), config_([&] {
          // Only 32 or 80 lights exist; any other count, e.g. 40, becomes 80.
          config.lightCount = config.lightCount == 32 ? 32 : 80;
          return config;
      }()) {}

bool VirtualPanel::plugged() const {
    std::lock_guard lock(mutex_);
    return plugged_;
}

void VirtualPanel::setPlugged(bool plugged) {
    {
        std::lock_guard lock(mutex_);
        plugged_ = plugged;
    }
    emit changed();
}

void VirtualPanel::setFault(PanelFault fault) {
    std::lock_guard lock(mutex_);
    fault_ = fault;
}

bool VirtualPanel::handleSetFeature(const std::uint8_t* data, std::size_t length) {
    bool lightsChanged = false;
    {
        std::lock_guard lock(mutex_);
        if (!plugged_ || fault_ == PanelFault::NoReply)
            return false;
        // A command report is nine bytes with report ID 0 in byte 0. Byte 1 is not read, byte 2 is
        // the command and bytes 3 onward are its arguments.
        if (length < ReportSize || data[0] != 0)
            return false;
        const std::uint8_t command = data[2];
        if (command == CmdLight) {
            const int channel = data[3];
            const Rgb colour{data[4], data[5], data[6]};
            // Each light command is logged with the clock time before it is applied, mode and
            // all-off included, even for a channel beyond the light count. The athlete reads this
            // log to find its steps.
            log_.push_back(LightCommandRecord{clock_.nowMs(), channel, colour, data[7]});
            if (channel == PanelChannelAllOff) {
                lights_.fill(Rgb{});
                lightsChanged = true;
            } else if (channel == PanelChannelMode) {
                mode_ = data[4];
            } else if (channel < config_.lightCount) {
                // In mode 2 earlier lights stay lit, so both lights of a pair are shown together
                // until an all-off.
                if (mode_ != 2)
                    lights_.fill(Rgb{}); // mode 0 shows only the light commanded last
                lights_[channel] = colour;
                lightsChanged = true;
            }
        } else if (command == CmdTiming) {
            preambleWidth_ = data[3];
            dataWidth_ = data[4];
            ++timingCommands_;
        } else if (command == CmdReadRegister) {
            // Only the identity register reads back FirmwareVersion; any other register reads 0.
            // The value stays in byte 3 of every later reply, while the pending flag covers only
            // the next read.
            registerValue_ = data[4] == IdentityRegister ? FirmwareVersion : 0;
            registerReplyPending_ = true;
        }
        // Other commands are not the firmware's: accepted and ignored.
    }
    if (lightsChanged)
        emit changed();
    return true;
}

void VirtualPanel::fillReport(std::uint8_t* report) const {
    std::memset(report, 0, ReportSize);
    // The test-mode switch shows in the reply to a register read (the identification), so the
    // panel is still found by its unit byte and the bench can tell the operator.
    report[1] = testMode_ && registerReplyPending_ ? 0 : static_cast<std::uint8_t>(config_.unitByte);
    // Bit 0 marks an 80-light panel, and bit 7 marks external power.
    report[2] = static_cast<std::uint8_t>((config_.lightCount == 80 ? 0x01 : 0x00) |
                                          (config_.externalPower ? 0x80 : 0));
    report[3] = registerValue_;
    // Group A: the lowest group with a light held down; group B the next one. Each group is
    // reported once, with every held light of it in its mask, as the panel's firmware does.
    int slot = 0;
    // Groups of eight are scanned from the lowest, and at most two groups with held lights fill
    // slots A and B. With channels 3 and 17 held, slot A is group 1 with mask 0x08 and slot B is
    // group 3 with mask 0x02.
    for (int group = 0; group * 8 < config_.lightCount && slot < 2; ++group) {
        std::uint8_t mask = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (pressed_[group * 8 + bit])
                mask |= static_cast<std::uint8_t>(1 << bit);
        if (mask == 0)
            continue;
        report[4 + 2 * slot] = static_cast<std::uint8_t>(group + 1);
        report[5 + 2 * slot] = mask;
        ++slot;
    }
}

bool VirtualPanel::handleGetFeature(std::uint8_t* data, std::size_t length) {
    std::lock_guard lock(mutex_);
    if (!plugged_ || fault_ == PanelFault::NoReply || fault_ == PanelFault::ShortReply)
        return false; // a short answer is a failed read at the HID layer
    if (length == 0 || data[0] != 0)
        return false;
    std::uint8_t report[ReportSize];
    fillReport(report);
    // The xorshift state carries over from one read to the next rather than restarting. Byte 0 is
    // set back to the report ID afterwards.
    if (fault_ == PanelFault::Garbage) {
        for (std::uint8_t& byte : report) {
            garbageState_ ^= garbageState_ << 13;
            garbageState_ ^= garbageState_ >> 17;
            garbageState_ ^= garbageState_ << 5;
            byte = static_cast<std::uint8_t>(garbageState_);
        }
        report[0] = 0;
    }
    // Only the first read after a register command can carry the test-mode zero unit byte. The
    // flag is cleared even when the reply was garbage.
    registerReplyPending_ = false;
    std::memset(data, 0, length);
    // A buffer longer than nine bytes is zero-padded, and a shorter one gets only the first bytes
    // of the report.
    std::memcpy(data, report, std::min(length, ReportSize));
    return true;
}

void VirtualPanel::press(int channel) {
    // Channels outside the light count are ignored, with no signal emitted.
    if (channel < 0 || channel >= config_.lightCount)
        return;
    {
        std::lock_guard lock(mutex_);
        pressed_[channel] = true;
    }
    emit changed();
}

void VirtualPanel::release(int channel) {
    if (channel < 0 || channel >= config_.lightCount)
        return;
    {
        std::lock_guard lock(mutex_);
        pressed_[channel] = false;
    }
    emit changed();
}

void VirtualPanel::releaseAll() {
    {
        std::lock_guard lock(mutex_);
        pressed_.fill(false);
    }
    emit changed();
}

bool VirtualPanel::isPressed(int channel) const {
    std::lock_guard lock(mutex_);
    return channel >= 0 && channel < config_.lightCount && pressed_[channel];
}

void VirtualPanel::setTestMode(bool on) {
    {
        std::lock_guard lock(mutex_);
        testMode_ = on;
    }
    emit changed();
}

bool VirtualPanel::testMode() const {
    std::lock_guard lock(mutex_);
    return testMode_;
}

std::array<Rgb, VirtualPanel::MaxLights> VirtualPanel::lights() const {
    std::lock_guard lock(mutex_);
    return lights_;
}

int VirtualPanel::reportMode() const {
    std::lock_guard lock(mutex_);
    return mode_;
}

int VirtualPanel::preambleWidth() const {
    std::lock_guard lock(mutex_);
    return preambleWidth_;
}

int VirtualPanel::dataWidth() const {
    std::lock_guard lock(mutex_);
    return dataWidth_;
}

std::vector<LightCommandRecord> VirtualPanel::lightLog() const {
    std::lock_guard lock(mutex_);
    return log_;
}

std::vector<LightCommandRecord> VirtualPanel::lightLogFrom(std::size_t first) const {
    std::lock_guard lock(mutex_);
    if (first >= log_.size())
        return {};
    // Returns a copy of the entries from index first onward. A position at or past the end gives
    // an empty vector, so a reader that advances its own position by the returned size sees each
    // command once.
    return {log_.begin() + static_cast<std::ptrdiff_t>(first), log_.end()};
}

std::size_t VirtualPanel::lightLogSize() const {
    std::lock_guard lock(mutex_);
    return log_.size();
}

int VirtualPanel::timingCommandsReceived() const {
    std::lock_guard lock(mutex_);
    return timingCommands_;
}

} // namespace kez
