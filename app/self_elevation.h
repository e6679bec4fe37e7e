#pragma once

// Linux: the wizard's window always runs with the desktop user's rights, and a small root helper
// (install/root_helper.h) does the writes in a folder only root may change. The program that sudo
// or pkexec runs is this small one, which links no toolkit; the window is a program of its own
// beside it, started only once this process is the user's. Started as root for a desktop user
// (sudo, pkexec, doas), the program splits in two; started by the user on a display, it asks for
// its helper through pkexec, which shows the desktop's own password dialog, as the Windows
// manifest makes Windows ask. No wx here.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "install/acting_user.h"

// The window program, beside this one, and the argument that hands it the connected helper's
// descriptor.
extern const char kWindowProgram[];
extern const char kHelperSocketArgument[];

// Run as root for a desktop user (SUDO_UID, PKEXEC_UID, DOAS_USER): splits into the helper, which
// stays root in this process, and the window's process, a child that drops to the user for good
// and takes the user's own environment. In the helper, returns the exit code to end with once the
// window's process ended; in the window's process, and when there is no user to act for (a root
// login), returns nothing and the program runs on. When the user named cannot be used, says why
// and returns 1: there is no window as root for anyone else.
std::optional<int> SplitForDesktopUser();

// The root helper started by `pkexec PROGRAM --root-helper`, serving on `fd`: the window's process
// it serves when this program started it so, nothing otherwise. That is: `fd` is a SOCK_SEQPACKET
// socket whose peer is this process's parent (pkexec became this process in place), PKEXEC_UID
// names the peer's uid, and neither sudo nor doas started it.
std::optional<pid_t> HelperStartedByWindow(int fd);

// The root side's own start, before its first request, whatever the user left it: no core files,
// no file-size limit (the hard one too, where root may raise it), a descriptor limit of its own, not dumpable nor traceable, in "/" with umask
// 022, SIGXFSZ ignored, and no descriptor open but 0, 1, 2 and `socket`. False when any of it
// could not be done.
bool StartClean(int socket);

// Starts the window program found beside this one in this process, whose rights are the user's
// by now (or root's own, for a root login), handing it the connected helper's descriptor if there
// is one. The file and its folder must be root's alone; for a program a user started as that user
// (`startedAsRoot` false), they may be that user's. Returns only when it could not start it.
int StartWindow(int argc, char** argv, bool startedAsRoot);

// The window's environment when root splits for `user`: HOME, USER and LOGNAME from the password
// database, the user's runtime folder and session bus where they are the user's, the display and
// its key and the language as given, and a plain PATH. `given` is root's, "NAME=VALUE" each.
std::vector<std::string> WindowEnvironment(const std::vector<std::string>& given,
                                           const acting::User& user);

// Started by a user other than root on a display: starts the helper as `pkexec PROGRAM
// --root-helper`, speaking over its standard input. Returns the exit code to end with when the
// user cancelled or was refused; nothing when the program runs on, with its helper or, where
// nobody could be asked (no pkexec, no agent, no polkit daemon, a copy that is not root), without.
std::optional<int> StartRootHelper(const char* program_name);

// The command that starts the helper: pkexec, the program's absolute path, the helper's argument.
// Empty when the program has no absolute path.
std::vector<std::string> HelperCommand(const std::string& pkexec, const std::string& program);

// How pkexec's end reads: the command ran (its exit code), the user cancelled or was refused, or
// nothing could ask (no agent, no polkit daemon).
enum class PkexecOutcome { kRan, kRefused, kNobodyAsked };
PkexecOutcome ReadPkexecEnd(int exit_code, const std::string& pkexec_errors);
