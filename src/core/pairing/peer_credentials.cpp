/*
 * Asks the kernel, through SO_PEERCRED, which user runs the process at the other end of a local
 * socket, and which user this process runs as, so the two can be compared.
 */
#include "peer_credentials.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace kez {

std::optional<quint32> peerUserId(qintptr socketDescriptor) {
    // A negative descriptor, a failed getsockopt or a short answer gives no user id at all.
    if (socketDescriptor < 0)
        return std::nullopt;
    struct ucred credentials {};
    socklen_t size = sizeof(credentials);
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof(credentials))
        return std::nullopt;
    return quint32(credentials.uid);
}

quint32 ownUserId() {
    return quint32(getuid());
}

} // namespace kez
