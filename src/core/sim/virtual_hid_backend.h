#pragma once
// A HID back end whose devices are virtual panels. The link code cannot tell them from
// hardware: the same enumeration, identity strings and feature reports.

#include "panel/hid_backend.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace kez {

class VirtualPanel;

class VirtualHidBackend final : public HidBackend {
public:
    VirtualHidBackend() = default;
    // The panels are listed in the order added, with the path "virtual:<n>". They must outlive
    // the back end and every device opened from it. A panel may be added while the program runs
    // (a second panel plugged in at run time), also while another thread lists or opens them.
    void addPanel(VirtualPanel* panel);
    std::vector<VirtualPanel*> panels() const;

    std::vector<std::string> enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    std::unique_ptr<HidDevice> open(const std::string& path) override;
    // Devices opened and not yet closed (to check that repeated opening leaks nothing).
    int openDevices() const;

private:
    mutable std::mutex mutex_; // guards panels_
    std::vector<VirtualPanel*> panels_;
    std::shared_ptr<std::atomic<int>> openCount_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace kez
