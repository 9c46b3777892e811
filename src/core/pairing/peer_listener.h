#pragma once
// The first bench's end of the channel (see peer_link.h for how the benches talk): listens under
// a name of its own making, lets in one second bench at a time, and only from its own user.

#include "peer_link.h"

#include <QObject>
#include <QPointer>

class QLocalServer;

namespace kez {

class PeerListener : public QObject {
    Q_OBJECT

public:
    explicit PeerListener(PeerLinkTimings timings = {}, QObject* parent = nullptr);
    ~PeerListener() override;

    // Opens the channel under a fresh id. Says why in *error when it cannot.
    bool listen(QString* error);

    // The id that goes into the second bench's argument; 0 before listen() succeeded.
    quint32 channelId() const { return m_channelId; }

    // The socket name a channel id stands for; the second bench derives it the same way.
    static QString serverName(quint32 channelId);

    // The linked second bench, or nullptr.
    PeerLink* link() const { return m_link; }

    // Connections turned away: another user, a second bench while one is linked.
    int turnedAway() const { return m_turnedAway; }

signals:
    // A second bench connected; connect to the link's signals here. The listener owns it and
    // deletes it once the peer is lost.
    void peerConnected(kez::PeerLink* link);

private:
    void acceptPending();

    PeerLinkTimings m_timings;
    QLocalServer* m_server;
    quint32 m_channelId = 0;
    QPointer<PeerLink> m_link;
    int m_turnedAway = 0;
};

} // namespace kez
