#pragma once
// The HID layer under the panel link: enumerate devices, open one, and exchange feature
// reports with it. Two back ends implement it: hidapi (hidraw) for real panels and the
// virtual panel device. Nothing here knows what the report bytes mean.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kez {

// One open HID device. Every call may fail (false): the device may have gone away.
// Calls may come from two threads at once; each call brings its own buffer.
class HidDevice {
public:
    virtual ~HidDevice() = default;
    virtual bool attributes(std::uint16_t& vendorId, std::uint16_t& productId) = 0;
    // Strings as UTF-16 code units.
    virtual bool serialNumber(std::u16string& out) = 0;
    virtual bool product(std::u16string& out) = 0;
    virtual bool manufacturer(std::u16string& out) = 0;
    // buffer[0] holds the report id on entry. Fetches a feature report of exactly `length`
    // bytes (report id included); a shorter answer counts as a failure.
    virtual bool getFeature(std::uint8_t* buffer, std::size_t length) = 0;
    // Sends `length` bytes (report id in buffer[0]) as a feature report.
    virtual bool setFeature(const std::uint8_t* buffer, std::size_t length) = 0;
    // Plain interrupt-pipe transfers; `length` is updated to the bytes read.
    virtual bool write(const std::uint8_t* buffer, std::size_t length) = 0;
    virtual bool read(std::uint8_t* buffer, std::size_t& length) = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    // Paths of the present HID devices in enumeration order. The ids are a hint: a back end
    // may list only devices with these ids, or all of them.
    virtual std::vector<std::string> enumerate(std::uint16_t vendorId, std::uint16_t productId) = 0;
    // Opens without exclusive access; null when the device cannot be opened.
    virtual std::unique_ptr<HidDevice> open(const std::string& path) = 0;
};

// hidapi over hidraw (Linux). Needs read/write access to the device's /dev/hidraw node
// (data/udev/70-kez-panel.rules).
std::unique_ptr<HidBackend> createHidapiBackend();

} // namespace kez
