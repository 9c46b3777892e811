#pragma once
// RequestSave: where a finished test goes. Lives on the owner (user-interface) thread, so the
// database work never runs on the engine's timer threads.
//
// The first bench saves at once and then tells a linked second bench (peer command 8, 1).
// A second bench holds its finished test until the first bench reports the save of the same
// run, so the first bench's test row always comes first. Each of the first bench's Runs starts
// the handshake afresh (a save note of an earlier run never lets a test through), and a held
// test goes in as soon as the first bench can have no test for that run: its Stop, or its next
// Run, arrives while the test is held.
//
// A test whose save fails is not dropped: it is kept (in memory) and tried again, oldest first,
// before the next test is saved and when the bench closes, so a passing fault (a locked or
// briefly unwritable database) costs no test. Only a test the database refuses for its own
// values, once it is safe in a file (SaveOutcome::setAside), leaves the queue: it would
// otherwise hold up every test behind it for ever.

#include "bench_data.h"
#include "bench_model.h"

#include <QObject>
#include <functional>
#include <optional>
#include <vector>

namespace kez {

class SaveCoordinator : public QObject {
    Q_OBJECT
public:
    using SaveFunction = std::function<SaveOutcome(const CompletedTest&)>;
    // The wall-clock time in stored-time seconds (ToUnixSeconds of now).
    using WallClock = std::function<qint64()>;

    SaveCoordinator(SaveFunction save, int benchNumber, QObject* parent = nullptr);

    // Called for every test still waiting whenever a save fails (oldest first), so that each is
    // kept beyond the program's memory too (see UnsavedTestKeeper); may be called again for a
    // test it already has. False when the test could not be kept (a full disk): closing then
    // loses it, and says so.
    using KeepFunction = std::function<bool(const CompletedTest&)>;
    void setUnsavedKeeper(KeepFunction keep) { m_keepUnsaved = std::move(keep); }

    // Tests give the time a finished test is stamped with.
    void setWallClock(WallClock clock) { m_wallClock = std::move(clock); }

    bool waitingForPeer() const { return m_armed.has_value(); }
    // Second bench: how many Runs of the first bench have arrived (a save note that arrives
    // late belongs to the run it was sent in).
    int firstBenchRuns() const { return m_firstBenchRuns; }
    // Finished tests whose save failed, still to be stored.
    int unsavedCount() const { return static_cast<int>(m_unsaved.size()); }

public slots:
    // The end of every completed test; stamps its endedSeconds (when not set yet).
    void requestSave(const kez::CompletedTest& test);
    // Second bench: the first bench's command 8 with its value (1 after each of its saves).
    void peerSaved(int value);
    // Second bench: the first bench's Run arrived. The handshake starts afresh for the new run;
    // a test still held from the run before is stored, since no save of the first bench can
    // belong to it any more.
    void firstBenchRunStarts();
    // Second bench: the first bench's Stop arrived; it has no test for this run, so a held test
    // is stored.
    void firstBenchStopped();
    // Second bench: the first bench can no longer report its save (it closed, or the link is
    // lost, or this bench closes): a test held for it is stored now rather than lost.
    void storeWaitingTest();
    // Tries the unsaved tests again, oldest first, stopping at the first that still fails
    // (which is announced). True when none is left. `closing`: the last try before the program
    // ends, and the announcement says that what is left is lost.
    bool retryUnsaved(bool closing = false);
    // The same without telling anyone of a failure: for a try now and then while tests wait
    // (a server that was away may be back), so the operator is not interrupted each time.
    bool retryUnsavedQuietly();

signals:
    void testSaved(int testId, const kez::CompletedTest& test);
    // Nothing was stored; the message says why (the window shows it).
    void saveFailed(const kez::BenchMessage& message);
    // How many finished tests wait to be stored, whenever that number settles at a new value (a
    // save failed, waiting tests went in); not for a test that is stored at its first try. Comes
    // before the failure's saveFailed, so the count is on screen while its message box is open.
    void unsavedCountChanged(int count);
    void peerCommand(int code, int value);
    // Second bench: a finished test starts or stops waiting for the first bench's save.
    void waitingForPeerChanged(bool waiting);

private:
    void saveNow(const CompletedTest& test);
    // One attempt, announcing a stored test (nothing else).
    SaveOutcome store(const CompletedTest& test);
    void announceFailure(const QString& error, bool closing = false);
    // Stores the waiting tests, oldest first; false (each waiting test kept) at the first failure.
    // A test the save sets aside (SaveOutcome::setAside) leaves the queue and is announced.
    bool storeWaiting(QString* error);
    void commitIfPeerSaved();
    void setArmed(std::optional<CompletedTest> test);
    // A held test the first bench will never report a save for: queued behind the waiting tests
    // and stored from the event loop, after the first bench's command has been answered.
    void releaseHeldTest();
    void reportUnsavedCount();

    SaveFunction m_save;
    WallClock m_wallClock;
    const int m_benchNumber;
    std::optional<CompletedTest> m_armed; // second bench: the test waiting for the first bench
    int m_peerSaved = 0;
    int m_firstBenchRuns = 0;
    std::vector<CompletedTest> m_unsaved; // oldest first
    int m_reportedUnsaved = 0;            // the count last told through unsavedCountChanged
    KeepFunction m_keepUnsaved;
    int m_notKept = 0; // waiting tests the keeper could not keep at the last failed save
};

} // namespace kez
