#include "wizard/main_frame.h"

#include <wx/gauge.h>
#include <wx/textctrl.h>

#include "install/platform.h"

wxString MainFrame::GetSpecialFolder(int csidl) {
    return wxString(platform::SpecialFolderPath(csidl));
}

void MainFrame::CreateDesktopLink() {
    CreateLink(CSIDL_DESKTOP, "Desktop shortcut created (%d) !!\r\n",
               "Desktop shortcut not created (%d) !!\r\n");
}

void MainFrame::CreateStartMenuLink() {
    CreateLink(CSIDL_STARTMENU, "Startmenu shortcut created (%d) !!\r\n",
               "Startmenu shortcut not created (%d) !!\r\n");
}

void MainFrame::CreateLink(int csidl, const char* createdLine, const char* notCreatedLine) {
    const wxString separator(platform::kPathSeparator);
    const wxString installDir = m_dirText->GetValue() + separator + "ZELTRIX-100";
    const wxString target = installDir + separator + "ZELTRIX-100.exe";
    const wxString folder = GetSpecialFolder(csidl);

    // An unresolved folder would put the link at the root of the drive: report it as missing.
    HRESULT result = platform::kPathNotFoundResult;
    if (!folder.empty()) {
        const wxString link = folder + separator + platform::kLinkFileName;
        result = CreateShellLink(target.wc_str(), installDir.wc_str(),
                                 L"J. Dravik Hardware/Software Engineering", target.wc_str(),
                                 link.wc_str());
    }
    m_log->AppendText(
        wxString::Format(result == 0 ? createdLine : notCreatedLine, static_cast<int>(result)));
    m_gauge->SetValue(m_gauge->GetValue() + 1);
}
