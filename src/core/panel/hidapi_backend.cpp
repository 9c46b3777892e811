// hidapi (hidraw) back end of the panel link.

#include "hid_backend.h"
#include "timing/realtime_thread.h"

#include <hidapi/hidapi.h>

#include <mutex>

namespace kez {

namespace {

// Converts a null-terminated wide string to UTF-16: a code point above 0xFFFF becomes a surrogate
// pair, e.g. U+1F600 gives v = 0xF600, so 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00;
// smaller values are copied as one unit.
std::u16string toUtf16(const wchar_t* text) {
    std::u16string out;
    for (const wchar_t* p = text; *p; ++p) {
        const auto code = static_cast<char32_t>(*p);
        if (code > 0xFFFF) {
            const char32_t v = code - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

// String queries use a 512-byte buffer, as the panel's strings always have.
constexpr std::size_t StringUnits = 256;

// Owns one hidapi handle and the ids looked up when it was opened; every transfer and string query
// takes mutex_, so calls from two threads on one device run one after the other.
class HidapiDevice final : public HidDevice {
public:
    HidapiDevice(hid_device* handle, std::uint16_t vendorId, std::uint16_t productId)
        : handle_(handle), vendorId_(vendorId), productId_(productId) {}
    // The only place the handle is closed, so this object must be its sole owner.
    ~HidapiDevice() override { hid_close(handle_); }

    // Never fails: it answers from the ids cached at open instead of querying the device.
    bool attributes(std::uint16_t& vendorId, std::uint16_t& productId) override {
        vendorId = vendorId_;
        productId = productId_;
        return true;
    }
    bool serialNumber(std::u16string& out) override { return queryString(hid_get_serial_number_string, out); }
    bool product(std::u16string& out) override { return queryString(hid_get_product_string, out); }
    bool manufacturer(std::u16string& out) override { return queryString(hid_get_manufacturer_string, out); }

    // hidapi keeps a per-device error text that two failing calls at once would both replace,
    // so the calls on one device take turns (each is one short control transfer).
    bool getFeature(std::uint8_t* buffer, std::size_t length) override {
        std::lock_guard lock(mutex_);
        // hidapi returns the bytes read, report id included, or -1; with length 9 an answer of 5
        // bytes gives false.
        const int got = hid_get_feature_report(handle_, buffer, length);
        return got >= 0 && static_cast<std::size_t>(got) >= length;
    }
    bool setFeature(const std::uint8_t* buffer, std::size_t length) override {
        std::lock_guard lock(mutex_);
        // Succeeds only when hidapi reports every byte as sent.
        return hid_send_feature_report(handle_, buffer, length) == static_cast<int>(length);
    }
    bool write(const std::uint8_t* buffer, std::size_t length) override {
        std::lock_guard lock(mutex_);
        return hid_write(handle_, buffer, length) == static_cast<int>(length);
    }
    bool read(std::uint8_t* buffer, std::size_t& length) override {
        std::lock_guard lock(mutex_);
        // Waits at most 1000 ms; a timeout gives 0 bytes, which returns true with length set to 0
        // rather than false.
        const int got = hid_read_timeout(handle_, buffer, length, 1000);
        if (got < 0)
            return false;
        length = static_cast<std::size_t>(got);
        return true;
    }

private:
    // query is one of hidapi's string getters, which return 0 on success; the buffer starts
    // zeroed.
    bool queryString(int (*query)(hid_device*, wchar_t*, size_t), std::u16string& out) {
        std::lock_guard lock(mutex_);
        wchar_t text[StringUnits] = {};
        if (query(handle_, text, StringUnits) != 0)
            return false;
        // Forces a terminator in the last unit so toUtf16 stops inside the buffer even when the
        // string fills it.
        text[StringUnits - 1] = 0;
        out = toUtf16(text);
        return true;
    }

    PriorityInheritingMutex mutex_;
    hid_device* handle_;
    std::uint16_t vendorId_;
    std::uint16_t productId_;
};

class HidapiBackend final : public HidBackend {
public:
    HidapiBackend() {
        // A function-local once_flag makes hid_init run once per process however many back ends
        // are created.
        static std::once_flag once;
        std::call_once(once, [] { hid_init(); });
    }

    // The ids go to hid_enumerate as its filter; entries without a path are skipped, and paths are
    // copied out before the list is freed.
    std::vector<std::string> enumerate(std::uint16_t vendorId, std::uint16_t productId) override {
        std::vector<std::string> paths;
        hid_device_info* list = hid_enumerate(vendorId, productId);
        for (hid_device_info* info = list; info; info = info->next) {
            if (info->path)
                paths.emplace_back(info->path);
        }
        hid_free_enumeration(list);
        return paths;
    }

    std::unique_ptr<HidDevice> open(const std::string& path) override {
        // Opening by path gives no ids, so they are looked up next; when that fails the handle is
        // closed here and null returned, so no handle outlives a failed open.
        hid_device* handle = hid_open_path(path.c_str());
        if (!handle)
            return nullptr;
        std::uint16_t vendorId = 0;
        std::uint16_t productId = 0;
        if (!deviceIds(handle, path, vendorId, productId)) {
            hid_close(handle);
            return nullptr;
        }
        return std::make_unique<HidapiDevice>(handle, vendorId, productId);
    }

private:
    // Newer hidapi reports the ids of an open handle directly; otherwise the path is matched
    // exactly against a full enumeration, which gives false if the device is no longer listed.
    static bool deviceIds(hid_device* handle, const std::string& path, std::uint16_t& vendorId,
                          std::uint16_t& productId) {
#if defined(HID_API_VERSION) && HID_API_VERSION >= HID_API_MAKE_VERSION(0, 13, 0)
        if (hid_device_info* info = hid_get_device_info(handle)) {
            vendorId = info->vendor_id;
            productId = info->product_id;
            return true;
        }
#endif
        (void)handle;
        // Fallback: look the path up in a fresh enumeration.
        bool found = false;
        // Ids 0, 0 list every HID device.
        hid_device_info* list = hid_enumerate(0, 0);
        for (hid_device_info* info = list; info; info = info->next) {
            if (info->path && path == info->path) {
                vendorId = info->vendor_id;
                productId = info->product_id;
                found = true;
                break;
            }
        }
        hid_free_enumeration(list);
        return found;
    }
};

} // namespace

std::unique_ptr<HidBackend> createHidapiBackend() {
    // Each call builds a new back end; hidapi itself is initialised only once.
    return std::make_unique<HidapiBackend>();
}

} // namespace kez
