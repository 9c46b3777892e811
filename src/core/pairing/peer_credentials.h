#pragma once
// Who is at the other end of a local socket. The channel's socket file is already private to
// its owner; asking the kernel for the peer's user closes any gap a lax temporary folder leaves.

#include <QtGlobal>

#include <optional>

namespace kez {

// The user id of the process connected to this local socket descriptor, if the kernel says.
std::optional<quint32> peerUserId(qintptr socketDescriptor);

// The user id this process runs as.
quint32 ownUserId();

} // namespace kez
