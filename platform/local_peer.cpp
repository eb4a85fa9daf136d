/*
 * Compares the user id the kernel reports for a socket's peer or a folder with this process's real
 * user id; a failed query counts as no match.
 */
#include "local_peer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<unsigned> peerUserOf(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

unsigned currentUser() { return getuid(); }

bool peerIsCurrentUser(int fd)
{
    const std::optional<unsigned> peer = peerUserOf(fd);
    return peer && *peer == currentUser();
}

bool isPrivateFolder(const char* folder)
{
    struct stat status{};
    // 077 masks group and others: 0700 passes, 0750 leaves 050 and fails.
    return folder != nullptr && stat(folder, &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == currentUser() && (status.st_mode & 077) == 0;
}
