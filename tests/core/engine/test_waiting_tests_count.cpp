// The count of finished tests waiting to be stored, as the bench shows it: it follows failed
// saves, quiet retries and a later save that takes the waiting tests in, and it is known before
// the failure's message box opens.

#include "engine/save_coordinator.h"
#include "test_main.h"

#include <QStringList>
#include <QtTest>
#include <vector>

using namespace kez;

class TestWaitingTestsCount : public QObject {
    Q_OBJECT

private slots:
    void countFollowsFailuresRetriesAndALaterSave() {
        // Each try takes the next outcome: true stored, false refused (a server away).
        const std::vector<bool> outcomes{false,        // test 1 fails
                                         false,        // test 2: test 1 is tried first and still fails
                                         false,        // quiet retry: test 1 still fails
                                         true,  false, // quiet retry: test 1 goes in, test 2 fails
                                         true,  true,  // test 3: test 2 goes in ahead of it
                                         true};        // test 4 at its first try
        std::size_t tries = 0;
        std::vector<int> storedOrder;
        SaveCoordinator saver(
            [&](const CompletedTest& test) {
                if (tries >= outcomes.size() || !outcomes[tries++])
                    return SaveOutcome{false, 0, QStringLiteral("could not connect to server")};
                storedOrder.push_back(int(test.endedSeconds - 1700000000));
                return SaveOutcome{true, int(storedOrder.size()), QString()};
            },
            1);
        QStringList events;
        QObject::connect(&saver, &SaveCoordinator::unsavedCountChanged,
                         [&](int count) { events << QStringLiteral("count %1").arg(count); });
        QObject::connect(&saver, &SaveCoordinator::saveFailed,
                         [&](const BenchMessage&) { events << QStringLiteral("failed"); });
        auto test = [](int number) {
            CompletedTest finished;
            finished.endedSeconds = 1700000000 + number;
            return finished;
        };

        saver.requestSave(test(1));
        saver.requestSave(test(2));
        QCOMPARE(events, (QStringList{"count 1", "failed", "count 2", "failed"}));
        QCOMPARE(saver.unsavedCount(), 2);

        // Quiet retries change the count without a message; one that stores nothing, not at all.
        events.clear();
        QVERIFY(!saver.retryUnsavedQuietly());
        QCOMPARE(events, QStringList());
        QVERIFY(!saver.retryUnsavedQuietly());
        QCOMPARE(events, (QStringList{"count 1"}));

        events.clear();
        saver.requestSave(test(3));
        QCOMPARE(events, (QStringList{"count 0"}));
        // A test stored at its first try never shows as waiting.
        saver.requestSave(test(4));
        QCOMPARE(events, (QStringList{"count 0"}));
        QCOMPARE(storedOrder, (std::vector<int>{1, 2, 3, 4}));
        QCOMPARE(tries, outcomes.size());
    }
};

KEZ_TEST_GUILESS_MAIN(TestWaitingTestsCount)
#include "test_waiting_tests_count.moc"
