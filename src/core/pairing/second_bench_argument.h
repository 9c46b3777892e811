#pragma once
// The one word the first bench passes to the second: "left,top.id", for example "790,40.49322".
// left and top place the second bench's window; id names the channel to link to.

#include <QString>

#include <optional>

namespace kez {

struct SecondBenchArgument {
    int left = 0;
    int top = 0;
    quint32 channelId = 0;

    bool operator==(const SecondBenchArgument&) const = default;
};

// Parses the argument strictly: decimal integers only, left and top may be negative (a screen
// left of or above the primary one), the id is positive. Anything else gives nullopt and one
// message for the operator in *error.
std::optional<SecondBenchArgument> parseSecondBenchArgument(const QString& text, QString* error);

} // namespace kez
