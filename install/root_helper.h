#ifndef ZELTRIX_INSTALL_ROOT_HELPER_H
#define ZELTRIX_INSTALL_ROOT_HELPER_H

// Linux: the root helper and its client. The wizard's window always runs with the desktop user's
// rights; the few writes in a folder only root may change (the installation folder in /opt and
// the two carried files in it, and their removal) are asked of a small process that stays root.
// It loads no toolkit, opens no display, joins no bus and reads no environment variable. It
// serves one window's process over a socket pair, one installation or one removal, each request
// once and in its order, and trusts nothing in a request: it writes only the installation folder
// ZELTRIX-100 in /opt and the two carried files in it, walking from "/" one component at a time on
// descriptors that never follow a link, each folder root's alone. The file contents are its own
// carried images; the window sends none. No wx here.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace helper {

// The argument with which pkexec starts the program as the helper, serving on its standard input.
extern const char kHelperArgument[];

// Requests: a header of the magic, the request's number and the length of the path that follows,
// then that many bytes of path. Anything else is refused. A helper serves one installation
// (kMakeFolder, kWriteProgram, kWriteDatabase) or one removal (kRemoveFiles, kRemoveFolder): each
// request once, in that order; any other is refused and changes nothing.
enum class Request : std::uint16_t {
    kMakeFolder = 1,     // make ZELTRIX-100 in the parent folder given, which must be /opt
    kWriteProgram = 2,   // write ZELTRIX-100.exe into ZELTRIX-100 in /opt, given as the parent
    kWriteDatabase = 3,  // write sqlite.db there
    kRemoveFiles = 4,    // remove the three files from the fixed removal folder (no path)
    kRemoveFolder = 5,   // remove the fixed removal folder when it is empty (no path)
};

constexpr std::uint32_t kMagic = 0x5a4c5458;  // "ZLTX"
constexpr std::size_t kMaxPath = 4096;

struct RequestHeader {
    std::uint32_t magic;
    std::uint16_t request;
    std::uint16_t length;
};

// What each request's answer says, in `outcome`.
enum Outcome : std::int32_t {
    kRefused = -1,        // the request itself was refused: nothing was done
    kFolderExisted = 0,   // kMakeFolder
    kFolderCreated = 1,   // kMakeFolder
    kFolderNotCreated = 2,  // kMakeFolder: not made, or there but not a folder root alone may write
    kFileWritten = 3,     // kWrite*: `count` holds the last write's count
    kFileNotMade = 4,     // kWrite*: the new file could not be made
    kFileNotWritten = 5,  // kWrite*: a write fell short
    kFileNotPlaced = 6,   // kWrite*: the whole file could not be put in place
    kFolderMissing = 7,   // kRemove*: no removal folder
    kFolderPresent = 8,   // kRemoveFiles: see `files`
    kFolderRemoved = 9,   // kRemoveFolder
    kFolderNotRemoved = 10,  // kRemoveFolder; kRemoveFiles when the folder is not root's alone
};

// Per file of kRemoveFiles, in the order ZELTRIX-100.exe, ZELTRIX-100.txt, sqlite.db.
enum FileOutcome : std::int32_t { kNotExisting = 0, kRemoved = 1, kNotRemoved = 2 };

struct Answer {
    std::int32_t outcome = kRefused;
    // errno of the failing step in the installation folder; EPERM for a well-formed request that
    // is refused (another parent than /opt, out of order, repeated) and for every failure on the
    // way to /opt: nothing of any other place, the same whatever lies there
    std::int32_t error = 0;
    std::int32_t count = 0;
    std::int32_t files[3] = {0, 0, 0};
    std::int32_t fileErrors[3] = {0, 0, 0};
};

// The helper's side. Serves the process `window` on `fd` until that process ends, the other side
// ends or a send fails; returns the program's exit code. `fd` is a SOCK_SEQPACKET socket (a
// socket pair's end, or pkexec's standard input). A message sent by any other process, whoever
// holds the socket, is refused and ends the helper. Refuses to serve unless the process is root.
int Serve(int fd, pid_t window);

// The window's side.
// Takes a connected socket to a helper: reads its greeting. False (and the socket closed) when
// the other side is no helper that is ready.
bool Connect(int fd);
// Takes a socket that a helper already greeted on (the window program's, handed to it); closed
// on exec from then on. False when `fd` is no such socket.
bool Adopt(int fd);
bool Connected();
// The helper's descriptor, to be closed in a child that must not hold it.
int ConnectionDescriptor();
// Whether a write in `parent` goes to the helper: one is connected and this user cannot write
// there. A folder the user may write is written with the user's own rights.
bool ForFolder(const std::string& parent);
// One request and its answer. A helper that is gone answers kRefused with EPIPE, at once.
Answer Ask(Request request, const std::string& path = std::string());

// For tests: one raw message and its answer, as the helper's client would send it.
std::optional<Answer> AskRaw(int fd, const void* message, std::size_t size);

}  // namespace helper

#endif  // ZELTRIX_INSTALL_ROOT_HELPER_H
