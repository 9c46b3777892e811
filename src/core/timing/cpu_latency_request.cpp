/*
 * Holds a request for no idle-state latency for as long as one file descriptor stays open. hold()
 * opens the device, writes 0 and keeps the descriptor, and release() and the destructor close it.
 * Each hold() that opens anything leaves a translated message in m_detail, saying that it holds or
 * why it failed, for describe().
 */
#include "cpu_latency_request.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kez {

CpuLatencyRequest::CpuLatencyRequest(std::string devicePath) : m_path(std::move(devicePath)) {}

CpuLatencyRequest::~CpuLatencyRequest() {
    release();
}

bool CpuLatencyRequest::hold() {
    if (held())
        return true;
    const QString device = QString::fromStdString(m_path);
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        const QString cause = QString::fromLocal8Bit(std::strerror(error));
        // Permission errors get a hint on how to gain access. Any other errno only names the
        // device and the system's message.
        m_detail = error == EACCES || error == EPERM
                       ? QCoreApplication::translate("kez::CpuLatencyRequest",
                                                     "%1 could not be opened (%2): run as root or join the "
                                                     "group the udev rule grants it to")
                             .arg(device, cause)
                       : QCoreApplication::translate("kez::CpuLatencyRequest", "%1 could not be opened (%2)")
                             .arg(device, cause);
        return false;
    }
    // The kernel takes the latency in microseconds as a 32-bit binary value: 0 = no idle-state
    // exit latency at all, which keeps the processors out of every deep idle state.
    const std::int32_t noLatency = 0;
    // A short or failed write closes the descriptor again, so a failed hold leaves nothing open
    // and held() stays false.
    if (::write(fd, &noLatency, sizeof noLatency) != static_cast<ssize_t>(sizeof noLatency)) {
        const int error = errno;
        ::close(fd);
        m_detail = QCoreApplication::translate("kez::CpuLatencyRequest", "%1 refused the request (%2)")
                       .arg(device, QString::fromLocal8Bit(std::strerror(error)));
        return false;
    }
    m_fd = fd;
    m_detail = QCoreApplication::translate("kez::CpuLatencyRequest", "held through %1").arg(device);
    return true;
}

void CpuLatencyRequest::release() {
    if (m_fd < 0)
        return;
    ::close(m_fd); // closing ends the request
    m_fd = -1;
}

} // namespace kez
