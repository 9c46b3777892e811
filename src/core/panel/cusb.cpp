/*
 * Finds and opens one USB HID panel through a backend, then exchanges feature reports with it.
 * FindHidDevice() walks the backend's enumeration and filters on ids, then on optional strings,
 * then on an optional unit byte, and hands over the first device that passes. Cusb keeps that
 * device as a shared pointer behind a mutex. Send() and Receive() each take their own reference
 * for one exchange, while Close() or a new Open() may drop the device from another thread.
 * Receive() remembers byte 8 of each reply, and Send() puts it back into byte 8 of the next
 * report.
 */
#include "cusb.h"

#include <cstring>

namespace kez {

// Each UTF-16 unit below 256 becomes the byte of the same value, for example 0x00E9 becomes 0xE9,
// and any other unit becomes '?'.
std::string WideToNarrow(const std::u16string& wide) {
    std::string narrow;
    narrow.reserve(wide.size());
    for (char16_t unit : wide)
        narrow.push_back(unit < 256 ? static_cast<char>(static_cast<unsigned char>(unit)) : '?');
    return narrow;
}

namespace {

// One string check of the search: Matched, Mismatch or Failed (query error).
enum class StringCheck { Matched, Mismatch, Failed };

// A null wanted string matches without querying the device. A failed query is kept apart from a
// mismatch so the search can report an I/O error.
template <typename Query> StringCheck checkString(const char* wanted, Query query) {
    if (!wanted)
        return StringCheck::Matched;
    std::u16string text;
    if (!query(text))
        return StringCheck::Failed;
    return WideToNarrow(text) == wanted ? StringCheck::Matched : StringCheck::Mismatch;
}

} // namespace

int FindHidDevice(HidBackend& backend, std::uint16_t vendorId, std::uint16_t productId,
                  const char* manufacturer, const char* product, const char* serial, int unitByte,
                  std::unique_ptr<HidDevice>& found) {
    int result = UsbNotFound;
    found.reset();
    for (const std::string& path : backend.enumerate(vendorId, productId)) {
        std::unique_ptr<HidDevice> device = backend.open(path);
        if (!device)
            continue;
        std::uint16_t vid = 0;
        std::uint16_t pid = 0;
        if (!device->attributes(vid, pid) || vid != vendorId || pid != productId)
            continue;
        // The result follows only the last device that got past the id check. An earlier I/O error
        // is forgotten once a later device gets this far, and a later mismatch or wrong unit
        // leaves UsbNotFound.
        result = UsbNotFound;

        bool rejected = false;
        const auto check = [&](const char* wanted, auto query) {
            if (rejected)
                return;
            switch (checkString(wanted, query)) {
            case StringCheck::Matched:
                break;
            case StringCheck::Failed:
                result = UsbIoError;
                rejected = true;
                break;
            case StringCheck::Mismatch:
                rejected = true;
                break;
            }
        };
        // The serial is checked first, then the product, then the manufacturer; after the first
        // rejection the remaining strings are not queried.
        check(serial, [&](std::u16string& s) { return device->serialNumber(s); });
        check(product, [&](std::u16string& s) { return device->product(s); });
        check(manufacturer, [&](std::u16string& s) { return device->manufacturer(s); });
        if (rejected)
            continue;

        // With a unit given, feature report 0 is read and its byte 1 must equal unitByte; a failed
        // read records an I/O error and the search moves on to the next device.
        if (unitByte != AnyUnit) {
            PanelReport report{};
            std::size_t length = report.size();
            if (ReadHidReport(device.get(), HidKindFeature, 0, report.data(), length) != UsbOk) {
                result = UsbIoError;
                continue;
            }
            if (report[1] != static_cast<std::uint8_t>(unitByte))
                continue;
        }
        found = std::move(device);
        return UsbOk;
    }
    return result;
}

int WriteHidReport(HidDevice* device, int kind, const std::uint8_t* buffer, std::size_t length) {
    if (!device)
        return UsbIoError;
    switch (kind) {
    case HidKindWrite:
        return device->write(buffer, length) ? UsbOk : UsbIoError;
    case HidKindFeature:
        return device->setFeature(buffer, length) ? UsbOk : UsbIoError;
    default:
        return UsbIoError;
    }
}

int ReadHidReport(HidDevice* device, int kind, std::uint8_t reportId, std::uint8_t* buffer,
                  std::size_t& length) {
    // The report id goes into byte 0 before the read, even when there is no device; a zero length
    // leaves the buffer untouched.
    if (length > 0)
        buffer[0] = reportId;
    if (!device)
        return UsbIoError;
    switch (kind) {
    case HidKindRead:
        return device->read(buffer, length) ? UsbOk : UsbIoError;
    case HidKindFeature:
        return device->getFeature(buffer, length) ? UsbOk : UsbIoError;
    default:
        return UsbIoError;
    }
}

void CloseHidDevice(std::unique_ptr<HidDevice>& device) {
    device.reset();
}

Cusb::Cusb(HidBackend& backend) : backend_(&backend) {}

// Closes first, so a device opened through the old backend is not kept.
void Cusb::switchBackend(HidBackend& backend) {
    Close();
    backend_ = &backend;
}

Cusb::~Cusb() {
    Close();
}

int Cusb::Open(std::uint16_t vendorId, std::uint16_t productId, const char* manufacturer, const char* product,
               const char* serial, int unitByte) {
    Close();
    std::unique_ptr<HidDevice> found;
    const int result =
        FindHidDevice(*backend_, vendorId, productId, manufacturer, product, serial, unitByte, found);
    if (result == UsbOk) {
        std::lock_guard lock(deviceMutex_);
        device_ = std::move(found);
    }
    connected_.store(result == UsbOk);
    return result;
}

std::shared_ptr<HidDevice> Cusb::device() const {
    std::lock_guard lock(deviceMutex_);
    return device_;
}

int Cusb::Send(std::uint8_t b2, std::uint8_t b3, std::uint8_t b4, std::uint8_t b5, std::uint8_t b6,
               std::uint8_t b7) {
    const PanelReport report{0, 0, b2, b3, b4, b5, b6, b7, byte8_.load()};
    // A device closed by another thread stays alive until this exchange is over.
    const std::shared_ptr<HidDevice> open = device();
    return WriteHidReport(open.get(), HidKindFeature, report.data(), report.size());
}

int Cusb::Receive(PanelReply& out) {
    PanelReport report{};
    std::size_t length = report.size();
    const std::shared_ptr<HidDevice> open = device();
    if (ReadHidReport(open.get(), HidKindFeature, 0, report.data(), length) != UsbOk)
        return UsbIoError;
    std::memcpy(out.data(), report.data() + 1, out.size());
    byte8_.store(report[8]);
    return UsbOk;
}

void Cusb::Close() {
    std::shared_ptr<HidDevice> closing;
    {
        std::lock_guard lock(deviceMutex_);
        // Swapping under the lock empties device_ at once, so later exchanges find no device and
        // return UsbIoError.
        closing.swap(device_);
    }
    connected_.store(false);
    // `closing` is released here, outside the lock; an exchange still using it keeps it open
    // until that exchange returns.
}

} // namespace kez
