#pragma once

// Linux: the wizard's window always runs with the desktop user's rights, and a small root helper
// (install/root_helper.h) does the writes in a folder only root may change. Started as root for a
// desktop user (sudo, pkexec), the program splits in two; started by the user on a display, it
// asks for its helper through pkexec, which shows the desktop's own password dialog, as the
// Windows manifest makes Windows ask. No wx here: this runs before any toolkit is started.

#include <optional>
#include <string>
#include <vector>

#include "install/xdg_acting_user.h"

// Run as root for a desktop user (SUDO_UID, PKEXEC_UID): splits into the helper, which stays root
// in this process, and the window's process, a child that drops to the user for good and takes
// the user's own environment. In the helper, returns the exit code to end with once the window's
// process ended; in the window's process, and when there is no user to act for (a root login),
// returns nothing and the program runs on.
std::optional<int> SplitForDesktopUser();

// The window's environment when root splits for `user`: HOME, USER and LOGNAME from the password
// database, the user's runtime folder and session bus where they are the user's, the display and
// its key and the language as given, and a plain PATH. `given` is root's, "NAME=VALUE" each.
std::vector<std::string> WindowEnvironment(const std::vector<std::string>& given,
                                           const xdg::User& user);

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
