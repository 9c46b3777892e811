#include "standard_output.h"

#include <QIODevice>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace kez {

namespace {

// File descriptor 1, written with write(2) and no buffer of its own (the text stream has one),
// so every refusal is seen when it happens and kept with the system's reason.
class StandardOutputDevice : public QIODevice {
public:
    StandardOutputDevice() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    bool isSequential() const override { return true; }
    const QString& failure() const { return m_failure; }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 size) override {
        // After a refusal nothing more goes out: the output ends where it first broke, rather
        // than going on with a hole in it.
        if (!m_failure.isEmpty())
            return -1;
        qint64 written = 0;
        while (written < size) {
            const ssize_t n = ::write(STDOUT_FILENO, data + written, std::size_t(size - written));
            if (n > 0) {
                written += n;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // A non-blocking descriptor inherited from the caller: wait until it takes more.
                pollfd ready{STDOUT_FILENO, POLLOUT, 0};
                ::poll(&ready, 1, -1);
                continue;
            }
            m_failure = n < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                              : QStringLiteral("the output took no more bytes");
            setErrorString(m_failure);
            return -1;
        }
        return size;
    }

private:
    QString m_failure;
};

StandardOutputDevice& outputDevice() {
    static StandardOutputDevice device;
    return device;
}

} // namespace

QTextStream& standardOutput() {
    static QTextStream out(&outputDevice());
    return out;
}

QTextStream& standardError() {
    static QTextStream err(stderr);
    return err;
}

bool writeStandardOutput(QByteArrayView bytes) {
    standardOutput().flush();
    return outputDevice().write(bytes.data(), bytes.size()) == bytes.size();
}

QString standardOutputFailure() {
    standardOutput().flush();
    return outputDevice().failure();
}

} // namespace kez
