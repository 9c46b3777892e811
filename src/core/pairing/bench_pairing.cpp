#include "bench_pairing.h"

#include "engine/run_engine.h"
#include "engine/save_coordinator.h"
#include "peer_listener.h"

#include <QTimer>

namespace kez {

BenchPairing::BenchPairing(BenchRole role, RunEngine& engine, SaveCoordinator& saves, PeerLinkTimings timings,
                           QObject* parent)
    : QObject(parent), m_role(role), m_engine(engine), m_saves(saves), m_timings(timings) {
    // The engine may announce a command from its timer threads (Run after the count-in): the
    // queued connection brings it to this thread, where the link lives.
    connect(&engine, &RunEngine::peerCommand, this, &BenchPairing::forward);
    connect(&saves, &SaveCoordinator::peerCommand, this, &BenchPairing::forward);
}

BenchPairing::~BenchPairing() {
    if (m_link)
        m_link->disconnect(this);
}

bool BenchPairing::openChannel(QString* error) {
    if (m_role != BenchRole::First)
        return false;
    if (m_listener && m_listener->channelId() != 0)
        return true;
    m_listener = std::make_unique<PeerListener>(m_timings);
    connect(m_listener.get(), &PeerListener::peerConnected, this, &BenchPairing::attach);
    if (m_listener->listen(error))
        return true;
    m_listener.reset();
    return false;
}

quint32 BenchPairing::channelId() const {
    return m_listener ? m_listener->channelId() : 0;
}

bool BenchPairing::linkToFirstBench(quint32 channelId, QString* error) {
    if (m_role != BenchRole::Second)
        return false;
    m_ownLink = PeerLink::connectToChannel(PeerListener::serverName(channelId), m_timings, error);
    if (!m_ownLink)
        return false;
    attach(m_ownLink.get());
    setLinked(true);
    m_link->send(PeerCode::SecondBenchActive, 1);
    // The first bench checks before Run that this bench has a client.
    const QString clientId = m_engine.model().snapshot().clientId;
    m_link->send(PeerCode::SecondBenchClient, clientId.isEmpty() ? 0 : clientId.toInt());
    // The first bench checks before Run that the protocol fits this bench's panel.
    if (m_link && m_link->isLinked())
        m_link->send(PeerCode::SecondBenchPanel, m_engine.panelType());
    if (m_link && m_link->isLinked())
        return true;
    if (error)
        *error = tr("The first test bench did not answer. Close this window and open the second bench again "
                    "from the first bench's menu.");
    return false;
}

void BenchPairing::attach(PeerLink* link) {
    if (m_link)
        m_link->disconnect(this);
    m_link = link;
    connect(link, &PeerLink::messageReceived, this, &BenchPairing::actOn);
    connect(link, &PeerLink::peerLost, this, &BenchPairing::onLinkLost);
}

void BenchPairing::forward(int code, int value) {
    // Codes of the other direction come here too (the engine announces every command); the
    // link refuses to send them, as it refuses anything while no peer is linked.
    if (!m_linked || !m_link || !maySendToPeer(m_role, code, value))
        return;
    m_link->send(PeerCode(code), value);
}

void BenchPairing::actOn(PeerCode code, qint32 value) {
    if (m_role == BenchRole::Second) {
        actAsSecondBench(code, value);
        return;
    }
    if (code == PeerCode::SecondBenchClient) {
        m_slaveClientId = value;
        m_engine.setSlaveClientId(value);
    } else if (code == PeerCode::SecondBenchPanel) {
        m_engine.setSlavePanelType(value);
    } else if (code == PeerCode::SecondBenchActive) {
        m_slaveClientId = 0;
        m_engine.setSlaveClientId(0);
        m_engine.setSlavePanelType(-1);
        setLinked(value == 1);
        if (value == 1) {
            // The second bench follows the first bench's administrator and protocol from now.
            const BenchState state = m_engine.model().snapshot();
            if (!state.adminId.isEmpty())
                forward(int(PeerCode::Administrator), state.adminId.toInt());
            if (!state.protocolId.isEmpty())
                forward(int(PeerCode::Protocol), state.protocolId.toInt());
        }
    }
}

void BenchPairing::actAsSecondBench(PeerCode code, qint32 value) {
    const QString id = QString::number(value);
    switch (code) {
    case PeerCode::Administrator:
        m_engine.setBatchId(0);
        m_engine.loadAdministrator(id);
        break;
    case PeerCode::Protocol:
        m_engine.setBatchId(0);
        m_engine.loadProtocol(id);
        break;
    case PeerCode::Run:
        // A new run: no save note of an earlier one may let this run's test through.
        m_saves.firstBenchRunStarts();
        m_engine.run();
        break;
    case PeerCode::Stop:
        m_engine.stop();
        // The first bench's test of this run was stopped: a test held for its save goes in.
        m_saves.firstBenchStopped();
        break;
    case PeerCode::Shuffle:
        m_engine.shuffle();
        break;
    case PeerCode::ClearResults:
        m_engine.clearResults();
        break;
    case PeerCode::ClearResultsAndProtocol:
        m_engine.clearResultsAndProtocol();
        break;
    case PeerCode::FirstBenchSaved:
        // Stored after the answer has gone out: a save that waits for a busy database must not
        // keep the first bench waiting past its limit (and count this bench as lost).
        // A note that only gets there after the next Run (both came while this bench was sending)
        // belongs to a run that is over.
        QTimer::singleShot(0, &m_saves, [saves = &m_saves, value, run = m_saves.firstBenchRuns()] {
            if (saves->firstBenchRuns() == run)
                saves->peerSaved(value);
        });
        break;
    case PeerCode::FirstBenchCloses:
        leave();
        break;
    case PeerCode::SecondBenchClient:
    case PeerCode::SecondBenchActive:
    case PeerCode::SecondBenchPanel:
        break; // the link never lets these reach a second bench
    }
}

void BenchPairing::setLinked(bool linked) {
    if (m_linked == linked)
        return;
    m_linked = linked;
    m_engine.setPeerLinked(linked);
    emit linkedChanged(linked);
}

void BenchPairing::onLinkLost(PeerLossReason reason) {
    if (m_role == BenchRole::Second) {
        leave();
        return;
    }
    // A second bench that said goodbye (12 with 0) is already unlinked: its closing socket is
    // no news. Anything else is a crash, a hang or garbage, and the operator is told.
    const bool unannounced = m_linked;
    m_slaveClientId = 0;
    m_engine.setSlaveClientId(0);
    m_engine.setSlavePanelType(-1);
    setLinked(false);
    if (unannounced && reason != PeerLossReason::ClosedHere)
        emit peerLost(describePeerLoss(reason));
}

void BenchPairing::leave() {
    if (m_leaving)
        return;
    m_leaving = true;
    setLinked(false);
    // After the acknowledgement of the message that brought us here has gone out. The first
    // bench will never report another save: a finished test is stored before the bench closes.
    QTimer::singleShot(0, this, [this] {
        m_saves.storeWaitingTest();
        emit firstBenchGone();
    });
}

void BenchPairing::benchClosing() {
    if (m_role == BenchRole::First) {
        if (m_linked && m_link)
            m_link->send(PeerCode::FirstBenchCloses, 0);
        setLinked(false);
        if (m_link)
            m_link->close();
        return;
    }
    m_saves.storeWaitingTest();
    if (!m_leaving && m_linked && m_link)
        m_link->send(PeerCode::SecondBenchActive, 0);
    m_leaving = true;
    setLinked(false);
    if (m_link)
        m_link->close();
}

} // namespace kez
