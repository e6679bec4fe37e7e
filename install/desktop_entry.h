#ifndef ZELTRIX_INSTALL_DESKTOP_ENTRY_H
#define ZELTRIX_INSTALL_DESKTOP_ENTRY_H

// The text of a Desktop Entry file that stands in for a shell link.

#include <string>

namespace xdg {

// Paths are file-name bytes, the description UTF-8; empty optional fields are left out.
std::string DesktopEntryText(const std::string& target, const std::string& workingDir,
                             const std::string& description, const std::string& iconPath,
                             const std::string& linkPath);

}  // namespace xdg

#endif  // ZELTRIX_INSTALL_DESKTOP_ENTRY_H
