#pragma once

// Linux: a desktop user who starts the wizard gets it with root's rights through pkexec, which
// shows the desktop's own password dialog, as the Windows manifest makes Windows ask. No wx here:
// this runs before any toolkit is started.

#include <optional>
#include <string>
#include <vector>

// Restarts the program through pkexec when a user other than root started it on a display. Returns
// the exit code the program must end with (the elevated copy's own, or pkexec's when the user
// cancelled or was refused), or nothing when the program runs on as it is: already root, no
// display, started by this same call (the copy that pkexec started), no pkexec, or no polkit agent
// to ask.
std::optional<int> RunElevatedCopy(const char* program_name);

// The command pkexec is given: env with only what a window needs (the display, its key, the
// language) and the program's absolute path. `environment` is the caller's, "NAME=VALUE" each.
// Empty when the program cannot be named to env (a path holding '=').
std::vector<std::string> ElevatedCommand(const std::vector<std::string>& environment,
                                         const std::string& program, const std::string& home);

// Whether `address` names the user's accessibility bus by a Unix socket alone: a D-Bus address
// that root may connect to on the user's word. Any other transport (tcp, unixexec, launchd,
// autolaunch) or a list of addresses is refused.
bool IsPlainUnixSocketAddress(const std::string& address);

// How pkexec's end reads: the elevated copy ran (its exit code), the user cancelled or was
// refused, or nothing could ask (no agent, no polkit daemon) and the program runs on as the user.
enum class PkexecOutcome { kRan, kRefused, kNobodyAsked };
PkexecOutcome ReadPkexecEnd(int exit_code, const std::string& pkexec_errors);

// The address of the accessibility bus of the desktop user a root wizard acts for, read from that
// user's session bus, for GTK to find the user's screen reader: sudo and pkexec drop both buses'
// addresses. Running as that user (before pkexec), the session bus is the one of the environment;
// running as root for SUDO_UID or PKEXEC_UID, it is that user's /run/user/UID/bus, if that user
// owns it, asked by a child with that user's rights. Empty when there is none, or when it answers
// anything but a Unix socket.
std::string UserAccessibilityBus();

// Before GTK starts, when this process runs as root for a desktop user: AT_SPI_BUS_ADDRESS names
// that user's accessibility bus (a Unix socket only), no session bus is looked for, so that GLib
// launches none of root's own, and the toolkit gets a runtime folder of root's own in /tmp rather
// than root's home. Returns that folder, for RemoveRuntimeFolder once the program ends; empty when
// none was made.
std::string PrepareForDesktopUser();
void RemoveRuntimeFolder(const std::string& folder);
