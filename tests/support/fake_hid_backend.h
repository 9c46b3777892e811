/*
 * Implements the HID back end over a list of FakeDeviceSpec that a test fills in. enumerate
 * returns each index as its path, and open parses the path back into an index and hands out a
 * Device bound to that index. Every Device call reads its spec afresh, so a test can change
 * answers or queue reports between calls. Queries are appended to log and accepted reports to
 * sent, both under mutex_, while openCount counts the Devices alive.
 */
#pragma once
// A scripted HID back end for link tests: devices with chosen ids and strings, queries that
// fail on demand, queued feature reports, and a log of every query and every report sent.

#include "panel/hid_backend.h"

#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kez::testing {

using Report9 = std::array<std::uint8_t, 9>;

struct FakeDeviceSpec {
    std::uint16_t vendorId = 0xEB03;
    std::uint16_t productId = 0xE133;
    bool openFails = false;
    // nullopt: the query fails.
    std::optional<std::u16string> serial = u"";
    std::optional<std::u16string> product = u"RIVUZA1";
    std::optional<std::u16string> manufacturer = u"KEZ";
    // Answer to every feature read once `queued` is empty; nullopt: the read fails.
    std::optional<Report9> standing = Report9{0, 2, 1, 0, 0, 0, 0, 0, 0};
    // Handed out one per getFeature, front first, before standing applies; a nullopt entry makes
    // that one read fail.
    std::deque<std::optional<Report9>> queued;
    bool sendFails = false;
};

class FakeHidBackend final : public HidBackend {
public:
    std::vector<FakeDeviceSpec> devices;
    std::vector<std::string> log;              // "open 0", "serial 0", "product 1", "get 1", ...
    std::vector<std::pair<int, Report9>> sent; // (device index, report)
    int openCount = 0;

    // The requested vendor and product ids are ignored, so every device is listed; attributes
    // reports each device's own ids.
    std::vector<std::string> enumerate(std::uint16_t, std::uint16_t) override {
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < devices.size(); ++i)
            paths.push_back(std::to_string(i));
        return paths;
    }

    std::unique_ptr<HidDevice> open(const std::string& path) override {
        const int index = std::stoi(path);
        // Logged before openFails is checked, so a refused open still shows as "open N".
        note("open", index);
        if (devices[index].openFails)
            return nullptr;
        return std::make_unique<Device>(*this, index);
    }

    // The reports sent to one device, in the order they were sent.
    std::vector<Report9> sentTo(int index) const {
        std::vector<Report9> out;
        for (const auto& [i, r] : sent)
            if (i == index)
                out.push_back(r);
        return out;
    }

private:
    void note(const char* what, int index) {
        std::lock_guard lock(mutex_);
        log.push_back(std::string(what) + " " + std::to_string(index));
    }

    class Device final : public HidDevice {
    public:
        // openCount rises with each live Device and falls in its destructor, so a test can see
        // whether every handle was released.
        Device(FakeHidBackend& owner, int index) : owner_(owner), index_(index) { ++owner_.openCount; }
        ~Device() override { --owner_.openCount; }
        bool attributes(std::uint16_t& vid, std::uint16_t& pid) override {
            vid = device().vendorId;
            pid = device().productId;
            return true;
        }
        bool serialNumber(std::u16string& out) override { return text("serial", device().serial, out); }
        bool product(std::u16string& out) override { return text("product", device().product, out); }
        bool manufacturer(std::u16string& out) override {
            return text("manufacturer", device().manufacturer, out);
        }
        // The get is logged before a report is chosen; a length other than 9 fails only after a
        // queued entry has already been used up.
        bool getFeature(std::uint8_t* buffer, std::size_t length) override {
            owner_.note("get", index_);
            std::optional<Report9> report;
            {
                std::lock_guard lock(owner_.mutex_);
                if (!device().queued.empty()) {
                    report = device().queued.front();
                    device().queued.pop_front();
                } else {
                    report = device().standing;
                }
            }
            if (!report || length != 9)
                return false;
            std::memcpy(buffer, report->data(), 9);
            return true;
        }
        // A refused send (sendFails, or a length other than 9) is not added to sent, and
        // setFeature writes no log line.
        bool setFeature(const std::uint8_t* buffer, std::size_t length) override {
            if (device().sendFails || length != 9)
                return false;
            Report9 r{};
            std::memcpy(r.data(), buffer, 9);
            std::lock_guard lock(owner_.mutex_);
            owner_.sent.emplace_back(index_, r);
            return true;
        }
        // Plain reads and writes always fail; only feature reports are scripted.
        bool write(const std::uint8_t*, std::size_t) override { return false; }
        bool read(std::uint8_t*, std::size_t&) override { return false; }

    private:
        // The spec is fetched by index on each call, so changes a test makes to devices are seen
        // at once.
        FakeDeviceSpec& device() { return owner_.devices[index_]; }
        bool text(const char* what, const std::optional<std::u16string>& value, std::u16string& out) {
            owner_.note(what, index_);
            if (!value)
                return false;
            out = *value;
            return true;
        }
        FakeHidBackend& owner_;
        int index_;
    };

    std::mutex mutex_;
};

} // namespace kez::testing
