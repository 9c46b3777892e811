/*
 * Holds the fixed table that gives, for each code, the bench that may send it and the range of
 * values allowed with it, and answers both sides' questions from that one table. The sender checks
 * maySendToPeer(). The receiver checks mayActOnPeerMessage(), which requires the rule's sender to
 * be the other bench. A code missing from the table, such as 10, fails both checks.
 */
#include "peer_messages.h"

#include <array>
#include <limits>

namespace kez {

namespace {

constexpr qint32 AnyId = std::numeric_limits<qint32>::max();

// Ids are never negative; the command codes carry 0, the "saved" note 1.
constexpr std::array<PeerCodeRule, 12> Rules = {{
    {PeerCode::Administrator, BenchRole::First, 0, AnyId},
    {PeerCode::Protocol, BenchRole::First, 0, AnyId},
    {PeerCode::Run, BenchRole::First, 0, 0},
    {PeerCode::Stop, BenchRole::First, 0, 0},
    {PeerCode::Shuffle, BenchRole::First, 0, 0},
    {PeerCode::ClearResults, BenchRole::First, 0, 0},
    {PeerCode::ClearResultsAndProtocol, BenchRole::First, 0, 0},
    {PeerCode::FirstBenchSaved, BenchRole::First, 1, 1},
    {PeerCode::FirstBenchCloses, BenchRole::First, 0, 0},
    {PeerCode::SecondBenchClient, BenchRole::Second, 0, AnyId},
    {PeerCode::SecondBenchActive, BenchRole::Second, 0, 1},
    {PeerCode::SecondBenchPanel, BenchRole::Second, 0, 2},
}};

// Takes qint64, so a value outside the qint32 range is compared as it is and not cut down to fit.
bool valueFits(const PeerCodeRule& rule, qint64 value) {
    return value >= rule.minValue && value <= rule.maxValue;
}

} // namespace

std::span<const PeerCodeRule> peerCodeRules() {
    return Rules;
}

const PeerCodeRule* peerCodeRule(int code) {
    for (const PeerCodeRule& rule : Rules) {
        if (int(rule.code) == code)
            return &rule;
    }
    return nullptr;
}

bool maySendToPeer(BenchRole sender, int code, qint64 value) {
    const PeerCodeRule* rule = peerCodeRule(code);
    return rule && rule->sender == sender && valueFits(*rule, value);
}

// For example, code 13 reaching the second bench is refused: its rule names Second as sender, and
// otherBench(Second) is First.
bool mayActOnPeerMessage(BenchRole receiver, int code, qint64 value) {
    const PeerCodeRule* rule = peerCodeRule(code);
    return rule && rule->sender == otherBench(receiver) && valueFits(*rule, value);
}

BenchRole otherBench(BenchRole role) {
    return role == BenchRole::First ? BenchRole::Second : BenchRole::First;
}

} // namespace kez
