/*
 * Serves virtual panels through the HID back-end interface. enumerate lists each plugged panel by
 * its index in the order added. open parses that index back out of the path and wraps the panel in
 * a device that passes feature reports straight to it. Every device shares the back end's counter,
 * raised when it is made and lowered when it is destroyed, so openDevices tells how many are still
 * open. Identity queries fail while the panel is unplugged, as they would for a removed device.
 */
#include "virtual_hid_backend.h"

#include "sim/virtual_panel.h"

namespace kez {

namespace {

class VirtualHidDevice final : public HidDevice {
public:
    VirtualHidDevice(VirtualPanel& panel, std::shared_ptr<std::atomic<int>> openCount)
        : panel_(panel), openCount_(std::move(openCount)) {
        // The counter is held by shared pointer, so a device closed after the back end is gone
        // still decrements a live counter.
        ++*openCount_;
    }
    ~VirtualHidDevice() override { --*openCount_; }

    bool attributes(std::uint16_t& vendorId, std::uint16_t& productId) override {
        if (!panel_.plugged())
            return false;
        vendorId = panel_.config().vendorId;
        productId = panel_.config().productId;
        return true;
    }
    bool serialNumber(std::u16string& out) override { return text(panel_.config().serial, out); }
    bool product(std::u16string& out) override { return text(panel_.config().product, out); }
    bool manufacturer(std::u16string& out) override { return text(panel_.config().manufacturer, out); }
    bool getFeature(std::uint8_t* buffer, std::size_t length) override {
        return panel_.handleGetFeature(buffer, length);
    }
    bool setFeature(const std::uint8_t* buffer, std::size_t length) override {
        return panel_.handleSetFeature(buffer, length);
    }
    // The panel has no interrupt pipe.
    bool write(const std::uint8_t*, std::size_t) override { return false; }
    bool read(std::uint8_t*, std::size_t&) override { return false; }

private:
    bool text(const std::u16string& value, std::u16string& out) {
        if (!panel_.plugged())
            return false;
        out = value;
        return true;
    }

    VirtualPanel& panel_;
    std::shared_ptr<std::atomic<int>> openCount_;
};

} // namespace

void VirtualHidBackend::addPanel(VirtualPanel* panel) {
    const std::lock_guard lock(mutex_);
    panels_.push_back(panel);
}

std::vector<VirtualPanel*> VirtualHidBackend::panels() const {
    const std::lock_guard lock(mutex_);
    return panels_;
}

std::vector<std::string> VirtualHidBackend::enumerate(std::uint16_t, std::uint16_t) {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> paths;
    // The number in each path is the panel's position in panels_, so a path stays the same as
    // panels are added. An unplugged panel leaves a gap, e.g. virtual:0 and virtual:2 with panel 1
    // unplugged.
    for (std::size_t i = 0; i < panels_.size(); ++i)
        if (panels_[i]->plugged())
            paths.push_back("virtual:" + std::to_string(i));
    return paths;
}

std::unique_ptr<HidDevice> VirtualHidBackend::open(const std::string& path) {
    const std::string prefix = "virtual:";
    if (path.rfind(prefix, 0) != 0)
        return nullptr;
    std::size_t index = 0;
    // stoul throws on a non-number such as virtual:x; that path then yields no device instead of
    // passing an exception to the caller.
    try {
        index = std::stoul(path.substr(prefix.size()));
    } catch (...) {
        return nullptr;
    }
    const std::lock_guard lock(mutex_);
    // This is checked under the lock, so a panel added by another thread cannot reallocate panels_
    // between the bounds check and the lookup. An unplugged panel cannot be opened even by a path
    // listed earlier.
    if (index >= panels_.size() || !panels_[index]->plugged())
        return nullptr;
    return std::make_unique<VirtualHidDevice>(*panels_[index], openCount_);
}

int VirtualHidBackend::openDevices() const {
    return openCount_->load();
}

} // namespace kez
