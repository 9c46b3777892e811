#pragma once
// The first bench's end of the channel on a thread of its own, for tests of a second bench in
// this process: the second bench blocks in send() until its messages are answered, so the other
// end must run elsewhere. It answers every message and ping as a bench would, and writes frames
// as given, without waiting for answers, as a stray process of the same user could.

#include "pairing/peer_frame.h"
#include "pairing/peer_listener.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QPointer>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QThread>

#include <atomic>

namespace kez::testing {

class FirstBenchOnThread : public QThread {
public:
    FirstBenchOnThread() {
        start();
        m_ready.acquire();
    }
    ~FirstBenchOnThread() override {
        quit();
        wait();
    }

    quint32 channelId() const { return m_channelId; }
    bool connected() const { return m_connected; }

    // Messages from the second bench, as (code, value), in order.
    QList<QPair<int, qint32>> received() const {
        QMutexLocker lock(&m_mutex);
        return m_received;
    }

    // Sends messages, each with a fresh sequence number, all at once.
    void sendMessages(PeerCode code, qint32 value, int count = 1) {
        QMetaObject::invokeMethod(m_server, [this, code, value, count] {
            QByteArray frames;
            for (int i = 0; i < count; ++i)
                frames += encodePeerFrame({PeerFrameKind::Message, m_nextSequence++, quint8(code), value});
            if (m_socket) {
                m_socket->write(frames);
                m_socket->flush();
            }
        });
    }

protected:
    void run() override {
        QLocalServer server;
        m_server = &server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        while (!server.isListening()) {
            const quint32 id = 1 + QRandomGenerator::global()->bounded(quint32(0x7FFFFFFE));
            if (server.listen(PeerListener::serverName(id)))
                m_channelId = id;
        }
        QObject::connect(&server, &QLocalServer::newConnection, [this, &server] {
            m_socket = server.nextPendingConnection();
            m_connected = true;
            QObject::connect(m_socket, &QLocalSocket::readyRead, [this] { answer(); });
        });
        m_ready.release();
        exec();
        m_server = nullptr;
    }

private:
    void answer() {
        m_reader.append(m_socket->readAll());
        PeerFrame frame;
        while (m_reader.next(&frame)) {
            if (frame.kind == PeerFrameKind::Ping) {
                m_socket->write(encodePeerFrame({PeerFrameKind::Pong, frame.sequence, 0, 0}));
            } else if (frame.kind == PeerFrameKind::Message) {
                {
                    QMutexLocker lock(&m_mutex);
                    m_received.append({int(frame.code), frame.value});
                }
                m_socket->write(
                    encodePeerFrame({PeerFrameKind::Acknowledged, frame.sequence, frame.code, frame.value}));
            }
        }
        m_socket->flush();
    }

    QSemaphore m_ready;
    QLocalServer* m_server = nullptr;
    QPointer<QLocalSocket> m_socket;
    PeerFrameReader m_reader;
    std::atomic<quint32> m_channelId{0};
    std::atomic<bool> m_connected{false};
    quint32 m_nextSequence = 1;
    mutable QMutex m_mutex;
    QList<QPair<int, qint32>> m_received;
};

} // namespace kez::testing
