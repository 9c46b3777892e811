#pragma once
// A second bench on its own thread, for tests of the first bench's side of the channel: it links
// to the channel, records what it is told, and can be made to dawdle over a Run, hang, send, or
// close. The first bench can then block in send() the way it does for real.

#include "pairing/peer_link.h"

#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>

namespace kez::testing {

struct Received {
    int code;
    qint32 value;
    bool operator==(const Received&) const = default;
};

class RemoteBench : public QThread {
public:
    RemoteBench(QString serverName, PeerLinkTimings timings)
        : m_serverName(std::move(serverName)), m_timings(timings) {}

    ~RemoteBench() override {
        m_hang.release(100);
        quit();
        wait();
    }

    bool startAndLink() {
        start();
        m_ready.acquire();
        return m_linked;
    }

    QList<Received> received() const {
        QMutexLocker lock(&m_mutex);
        return m_received;
    }
    bool lost() const { return m_lost; }
    std::atomic<int> runDelayMs{0};
    // When set, the remote reports a client to the first bench from inside its Run handler, while
    // the first bench still waits for the Run to be acknowledged.
    std::atomic<bool> reportClientOnRun{false};
    std::atomic<int> clientReportResult{-1};
    std::atomic<bool> runStarted{false};

    // Blocks the remote's thread, as a hung process would be.
    void hang() {
        onRemote([this] { m_hang.acquire(); });
    }
    void closeLink() {
        onRemote([this] { m_link->close(); });
    }
    void sendToFirst(PeerCode code, qint32 value) {
        onRemote([this, code, value] { m_link->send(code, value); });
    }

protected:
    void run() override {
        QString error;
        m_link = PeerLink::connectToChannel(m_serverName, m_timings, &error);
        m_linked = m_link != nullptr;
        if (m_link) {
            QObject::connect(m_link.get(), &PeerLink::messageReceived, [this](PeerCode code, qint32 value) {
                if (code == PeerCode::Run) {
                    QThread::msleep(runDelayMs);
                    runStarted = true;
                    if (reportClientOnRun)
                        clientReportResult = int(m_link->send(PeerCode::SecondBenchClient, 808));
                }
                QMutexLocker lock(&m_mutex);
                m_received.append({int(code), value});
            });
            QObject::connect(m_link.get(), &PeerLink::peerLost, [this] { m_lost = true; });
        }
        m_ready.release();
        exec();
        m_link.reset();
    }

private:
    template <typename F> void onRemote(F work) {
        QMetaObject::invokeMethod(m_link.get(), work, Qt::QueuedConnection);
    }

    QString m_serverName;
    PeerLinkTimings m_timings;
    std::unique_ptr<PeerLink> m_link;
    QSemaphore m_ready;
    QSemaphore m_hang;
    mutable QMutex m_mutex;
    QList<Received> m_received;
    std::atomic<bool> m_linked{false};
    std::atomic<bool> m_lost{false};
};

} // namespace kez::testing
