#pragma once
// A disk that fills up, without root or a small file system: while a FileSizeLimit lives, no
// file of this process (nor of a program it starts) may grow beyond `bytes`. A write past the
// limit fails with EFBIG, as a write to a full disk fails with ENOSPC; SIGXFSZ, which would
// otherwise end the process, is ignored meanwhile.

#include <csignal>
#include <sys/resource.h>

namespace kez::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        m_applied = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the system refused the limit (the test cannot show anything then).
    bool applied() const { return m_applied; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_applied = false;
};

} // namespace kez::testing
