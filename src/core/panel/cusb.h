#pragma once
// Cusb: the link to the light panel. Finds the panel among the HID devices of a back end,
// opens it and exchanges 9-byte feature reports (report id 0) with it.
//
// Each exchange uses a buffer of its own, so two threads may exchange at the same time
// without sharing bytes. The one thing carried from exchange to exchange is byte 8: Send
// repeats the eighth data byte of the last report received (0 before the first Receive),
// as the panel firmware has always seen it.

#include "panel/hid_backend.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace kez {

// Result codes of the panel link.
enum UsbResult : int { UsbOk = 0, UsbNotFound = 2, UsbIoError = 5 };

// Transfer kinds of WriteHidReport / ReadHidReport.
enum HidReportKind : int { HidKindRead = 1, HidKindWrite = 2, HidKindFeature = 3 };

// The identity of the panel.
inline constexpr std::uint16_t PanelVendorId = 0xEB03;
inline constexpr std::uint16_t PanelProductId = 0xE133;
inline constexpr const char* PanelManufacturer = "KEZ";
inline constexpr const char* PanelProduct = "RIVUZA1";
// Unit byte meaning "do not read a report, accept any unit".
inline constexpr int AnyUnit = 256;

inline constexpr std::size_t PanelReportSize = 9;
using PanelReport = std::array<std::uint8_t, PanelReportSize>;
// The 8 data bytes of a report (report bytes 1..8).
using PanelReply = std::array<std::uint8_t, 8>;

// Each UTF-16 code unit below 256 becomes that byte, every other one '?'.
std::string WideToNarrow(const std::u16string& wide);

// The search that Cusb::Open runs. Null strings are not compared. Checks, per device in
// enumeration order: vendor and product id, serial, product, manufacturer, unit byte (data
// byte 1 of a feature report; AnyUnit reads none). Returns UsbOk with the device in `found`,
// UsbNotFound, or UsbIoError when the last device that passed the id check failed a query.
int FindHidDevice(HidBackend& backend, std::uint16_t vendorId, std::uint16_t productId,
                  const char* manufacturer, const char* product, const char* serial, int unitByte,
                  std::unique_ptr<HidDevice>& found);
int WriteHidReport(HidDevice* device, int kind, const std::uint8_t* buffer, std::size_t length);
int ReadHidReport(HidDevice* device, int kind, std::uint8_t reportId, std::uint8_t* buffer,
                  std::size_t& length);
void CloseHidDevice(std::unique_ptr<HidDevice>& device);

class Cusb {
public:
    explicit Cusb(HidBackend& backend);
    ~Cusb(); // closes
    Cusb(const Cusb&) = delete;
    Cusb& operator=(const Cusb&) = delete;

    // Closes any open device first, then searches. connected() == (result == UsbOk).
    int Open(std::uint16_t vendorId, std::uint16_t productId, const char* manufacturer, const char* product,
             const char* serial, int unitByte);
    // Sends a report 0, 0, b2..b7, byte 8 as described above. UsbOk or UsbIoError.
    int Send(std::uint8_t b2, std::uint8_t b3, std::uint8_t b4, std::uint8_t b5, std::uint8_t b6,
             std::uint8_t b7);
    // Fetches a report; on success copies its data bytes into out. UsbOk or UsbIoError
    // (out untouched).
    int Receive(PanelReply& out);
    void Close();

    bool connected() const { return connected_.load(); }
    // The byte 8 the next Send will carry.
    std::uint8_t carriedByte8() const { return byte8_.load(); }
    HidBackend& backend() { return *backend_; }
    // Closes the open device and looks for panels on `backend` from the next Open on (a virtual
    // panel plugged in while the program runs). Called where Open is called, never during a test.
    void switchBackend(HidBackend& backend);

private:
    std::shared_ptr<HidDevice> device() const;

    HidBackend* backend_;            // changed only by switchBackend, on the thread that calls Open
    mutable std::mutex deviceMutex_; // guards device_ only (held for a pointer copy, never for I/O)
    std::shared_ptr<HidDevice> device_;
    std::atomic<bool> connected_{false};
    std::atomic<std::uint8_t> byte8_{0};
};

} // namespace kez
