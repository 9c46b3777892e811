#pragma once
// Asks the kernel to keep the processors out of their deep idle states while held: an open
// /dev/cpu_dma_latency with 0 written to it (the request lasts as long as the file stays
// open). A processor in a deep idle state takes up to milliseconds to wake, and a timer thread
// waits for it however high its priority. Opening the device needs root, or a group that a
// udev rule grants it (see data/udev/); without either the request is simply not made.

#include <QString>

#include <string>

namespace kez {

inline constexpr const char* CpuLatencyDevice = "/dev/cpu_dma_latency";

class CpuLatencyRequest {
public:
    explicit CpuLatencyRequest(std::string devicePath = CpuLatencyDevice);
    ~CpuLatencyRequest(); // releases
    CpuLatencyRequest(const CpuLatencyRequest&) = delete;
    CpuLatencyRequest& operator=(const CpuLatencyRequest&) = delete;

    // Opens the device and writes 0; true when the request now holds. Holding twice is one hold.
    bool hold();
    void release();
    bool held() const { return m_fd >= 0; }
    // Whether the last hold() succeeded, and why not ("" before any hold).
    QString describe() const { return m_detail; }

private:
    std::string m_path;
    int m_fd = -1;
    QString m_detail;
};

} // namespace kez
