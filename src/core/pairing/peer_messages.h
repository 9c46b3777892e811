#pragma once
// The messages the first and the second bench exchange: each code has one sending side and a
// range of values. A message that breaks these rules is never acted on, whoever sent it.

#include <QtGlobal>

#include <span>

namespace kez {

// Which of the two benches a process is: the first is started by the user, the second by the first.
enum class BenchRole { First = 1, Second = 2 };

enum class PeerCode : quint8 {
    Administrator = 1,           // value: client id of the administrator chosen on the first bench
    Protocol = 2,                // value: id of the protocol loaded on the first bench
    Run = 3,                     // value 0
    Stop = 4,                    // value 0
    Shuffle = 5,                 // no sender today; the second bench still honours it
    ClearResults = 6,            // value 0
    ClearResultsAndProtocol = 7, // value 0
    FirstBenchSaved = 8,         // value 1: the first bench has stored its test
    FirstBenchCloses = 9,        // value 0: the second bench quits
    SecondBenchClient = 11,      // value: client id on the second bench, 0 when cleared
    SecondBenchActive = 12,      // value 1 = active, 0 = closing
    SecondBenchPanel = 13,       // value: the PanelTypeCode of the second bench's panel layout
};

struct PeerCodeRule {
    PeerCode code;
    BenchRole sender;
    qint32 minValue;
    qint32 maxValue;
};

std::span<const PeerCodeRule> peerCodeRules();

// The rule for a code, or nullptr for a code that is not part of the exchange.
const PeerCodeRule* peerCodeRule(int code);

// May this bench send this code with this value?
bool maySendToPeer(BenchRole sender, int code, qint64 value);

// May this bench act on this code and value from its peer?
bool mayActOnPeerMessage(BenchRole receiver, int code, qint64 value);

BenchRole otherBench(BenchRole role);

} // namespace kez
