#ifndef ZELTRIX_INSTALL_XDG_USER_DIRS_H
#define ZELTRIX_INSTALL_XDG_USER_DIRS_H

// The desktop and Start-menu stand-ins: XDG base directories and xdg-user-dirs, as bytes.

#include <optional>
#include <string>

namespace xdg {

std::optional<std::string> DesktopFolder();
std::optional<std::string> StartMenuFolder();

}  // namespace xdg

#endif  // ZELTRIX_INSTALL_XDG_USER_DIRS_H
