#pragma once
// Who is at the other end of a local socket: a channel between two starts
// of the program talks only to the same user.

#include <optional>

// The user id of the process at the other end of the connected local
// socket `fd`, or nothing when the system does not tell.
std::optional<unsigned> peerUserOf(int fd);
// The user id this program runs as.
unsigned currentUser();
// True only when the other end of `fd` runs as this program's user.
bool peerIsCurrentUser(int fd);
// True when `folder` is a folder of this program's user that nobody else
// may enter (mode 0700), as a user's runtime folder is.
bool isPrivateFolder(const char* folder);
