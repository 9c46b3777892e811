#include "peer_listener.h"

#include "peer_credentials.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>

namespace kez {

PeerListener::PeerListener(PeerLinkTimings timings, QObject* parent)
    : QObject(parent), m_timings(timings), m_server(new QLocalServer(this)) {
    // The socket file is made private to this user; others cannot even open it.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &PeerListener::acceptPending);
}

PeerListener::~PeerListener() {
    if (m_link)
        m_link->disconnect(this);
}

QString PeerListener::serverName(quint32 channelId) {
    return QStringLiteral("kez-bench-%1-%2").arg(ownUserId()).arg(channelId);
}

bool PeerListener::listen(QString* error) {
    // A random id, so a stale socket file of a crashed bench or a second trainer running for the
    // same user never collides; a few tries cover the unlikely clash.
    QString lastError;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const quint32 id = 1 + QRandomGenerator::system()->bounded(quint32(0x7FFFFFFE));
        if (m_server->listen(serverName(id))) {
            m_channelId = id;
            return true;
        }
        lastError = m_server->errorString();
    }
    if (error)
        *error =
            tr("The channel for a second test bench could not be opened (%1); the second bench is not "
               "available in this session.")
                .arg(lastError);
    return false;
}

void PeerListener::acceptPending() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        const std::optional<quint32> user = peerUserId(socket->socketDescriptor());
        if (!user || *user != ownUserId() || (m_link && m_link->isLinked())) {
            ++m_turnedAway;
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (m_link)
            m_link->deleteLater();
        auto* link = new PeerLink(BenchRole::First, socket, m_timings, this);
        m_link = link;
        // Deleted later, not now: the loss may be reported from inside the link's own code.
        connect(link, &PeerLink::peerLost, link, &QObject::deleteLater);
        emit peerConnected(link);
    }
}

} // namespace kez
