#pragma once
// What a linked bench does with its peer: the first bench passes on its administrator,
// protocol, Run, Stop and Clear commands and the news of each save; the second bench acts on
// them, reports its client, and stores a finished test only after the first bench stored its
// own. The channel itself is PeerLink (peer_link.h); this class is the bench's side of it.
//
// Lifecycle. The first bench opens the channel (openChannel) before it starts the second
// process; it counts as linked once the second bench says it is active (code 12 with 1) and as
// unlinked when the second says it closes (12 with 0) or the link is lost (a crash, a hang,
// garbage), which peerLost() reports for the status line. The second bench links at start-up
// (linkToFirstBench); when the first bench closes (code 9) or is lost, firstBenchGone() tells
// it to close, after any test waiting for the first bench's save has been stored.

#include "peer_link.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace kez {

class PeerListener;
class RunEngine;
class SaveCoordinator;

class BenchPairing : public QObject {
    Q_OBJECT

public:
    BenchPairing(BenchRole role, RunEngine& engine, SaveCoordinator& saves, PeerLinkTimings timings = {},
                 QObject* parent = nullptr);
    ~BenchPairing() override;

    BenchRole role() const { return m_role; }
    // PeerLinked: the second bench said it is active, and nobody has gone since.
    bool isLinked() const { return m_linked; }
    // First bench: the client the second bench reported (0: none).
    int slaveClientId() const { return m_slaveClientId; }

    // First bench: opens the channel a second bench links to (kept open for the next one).
    // Says why in *error when it cannot.
    bool openChannel(QString* error);
    // The id that goes into the second bench's argument (0 before openChannel succeeded).
    quint32 channelId() const;

    // Second bench: links to the first bench's channel, says it is active and reports its
    // client. False, with the reason in *error, when no first bench answers there.
    bool linkToFirstBench(quint32 channelId, QString* error);

    // The bench's window closes. First bench: the second bench is told to quit. Second bench:
    // a finished test waiting for the first bench's save is stored, then the first is told.
    void benchClosing();

    // The channel to the peer while there is one (tests close it as a vanishing bench would).
    PeerLink* link() const { return m_link; }

signals:
    void linkedChanged(bool linked);
    // The peer vanished without saying goodbye; the text says what happened, for the operator.
    void peerLost(const QString& text);
    // Second bench: the first bench closed or is gone; this bench closes now.
    void firstBenchGone();

private:
    void attach(PeerLink* link);
    void forward(int code, int value);
    void actOn(PeerCode code, qint32 value);
    void actAsSecondBench(PeerCode code, qint32 value);
    void setLinked(bool linked);
    void onLinkLost(PeerLossReason reason);
    void leave();

    const BenchRole m_role;
    RunEngine& m_engine;
    SaveCoordinator& m_saves;
    PeerLinkTimings m_timings;
    std::unique_ptr<PeerListener> m_listener; // first bench
    std::unique_ptr<PeerLink> m_ownLink;      // second bench: its end of the channel
    QPointer<PeerLink> m_link;
    bool m_linked = false;
    bool m_leaving = false;
    int m_slaveClientId = 0;
};

} // namespace kez
