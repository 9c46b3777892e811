#pragma once
// The light panel's firmware in software. It answers the same 9-byte feature reports as the
// hardware: report id 0; the reply carries the unit byte, the status flags (80 or 32 lights,
// external power), the last register read and the strike groups built from the lights held
// down. It takes the light command (channels 0..lights-1, all-off 96, report mode 144), the
// timing command and register reads, and records every light command with its time.
//
// Display rule of the report mode: in mode 0 a light command shows that light only (the
// previous one goes out); in mode 2 lights add up until all-off.
//
// Strike groups: a group is 8 consecutive channels (channel c is group c/8+1, bit c%8). Group A
// is the lowest group with a light held down, group B the next one (0 when there is none); more
// groups than two are not reported.
//
// Thread safe: the engine's threads, the athlete and the window may all call it. changed() is
// emitted (without locks held) on the calling thread after the lights or presses change.

#include "timing/clock.h"
#include "timing/realtime_thread.h"

#include <QObject>
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace kez {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool isOff() const { return red == 0 && green == 0 && blue == 0; }
    bool operator==(const Rgb&) const = default;
};

struct LightCommandRecord {
    std::int64_t ms = 0; // clock time the command arrived
    int channel = 0;     // 0..79, 96 (all off) or 144 (mode)
    Rgb colour;          // for 144: red holds the mode
    std::uint8_t sequence = 0;
};

struct VirtualPanelConfig {
    int lightCount = 80; // 80 or 32
    int unitByte = 2;    // 2 = panel ID 1, 1 = panel ID 2
    bool externalPower = false;
    std::uint16_t vendorId = 0xEB03;
    std::uint16_t productId = 0xE133;
    std::u16string manufacturer = u"KEZ";
    std::u16string product = u"RIVUZA1";
    std::u16string serial;

    static VirtualPanelConfig of(int lightCount, int unitByte) {
        VirtualPanelConfig config;
        config.lightCount = lightCount;
        config.unitByte = unitByte;
        return config;
    }
};

// Faults the device can be told to show, to try the program against a misbehaving panel.
enum class PanelFault {
    None,
    NoReply,    // every transfer fails
    ShortReply, // feature reads answer with fewer bytes than asked
    Garbage,    // feature reads answer with arbitrary bytes
};

class VirtualPanel : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxLights = 80;
    static constexpr int FirmwareVersion = 0x14; // what register 16 holds

    VirtualPanel(const Clock& clock, VirtualPanelConfig config, QObject* parent = nullptr);

    const VirtualPanelConfig& config() const { return config_; }
    int lightCount() const { return config_.lightCount; }

    // --- the USB side (the virtual HID device calls these) ---
    bool handleSetFeature(const std::uint8_t* data, std::size_t length);
    // Fills `length` bytes; false when unplugged, faulty or asked for the wrong report id.
    bool handleGetFeature(std::uint8_t* data, std::size_t length);
    bool plugged() const;
    // Unplugging makes every transfer of an open device fail and hides it from enumeration.
    void setPlugged(bool plugged);
    void setFault(PanelFault fault);

    // --- the front of the panel ---
    void press(int channel);
    void release(int channel);
    void releaseAll();
    bool isPressed(int channel) const;
    // The switch that puts the panel into its test mode: the reply to a register read (the
    // identification) then carries unit byte 0; other reports keep the panel's unit byte.
    void setTestMode(bool on);
    bool testMode() const;

    // --- what it shows and what it received ---
    std::array<Rgb, MaxLights> lights() const;
    int reportMode() const;
    int preambleWidth() const;
    int dataWidth() const;
    // Every light command (channels, all-off, mode) in arrival order.
    std::vector<LightCommandRecord> lightLog() const;
    // The records from `first` on (for followers that keep their place).
    std::vector<LightCommandRecord> lightLogFrom(std::size_t first) const;
    std::size_t lightLogSize() const;
    int timingCommandsReceived() const;

signals:
    void changed();

private:
    void fillReport(std::uint8_t* report) const; // 9 bytes; mutex held

    const Clock& clock_;
    const VirtualPanelConfig config_;
    mutable PriorityInheritingMutex mutex_;
    std::array<Rgb, MaxLights> lights_{};
    std::array<bool, MaxLights> pressed_{};
    int mode_ = 0;
    int preambleWidth_ = 0;
    int dataWidth_ = 0;
    int timingCommands_ = 0;
    std::uint8_t registerValue_ = 0;
    bool plugged_ = true;
    bool testMode_ = false;
    bool registerReplyPending_ = false; // the next report answers a register read
    PanelFault fault_ = PanelFault::None;
    std::uint32_t garbageState_ = 0x2545F491u;
    std::vector<LightCommandRecord> log_;
};

} // namespace kez
