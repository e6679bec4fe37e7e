// The window's installation and removal actions: each reads the controls it needs, hands them to
// the installer (install/installer.h), and the page's progress draws what it reports.

#include <string>
#include <vector>

#include <wx/dirdlg.h>
#include <wx/textctrl.h>

#include "install/installer.h"
#include "install/platform.h"
#include "wizard/main_frame.h"
#include "wizard/page_progress.h"

// The dialog opens at the default parent folder, whatever the field holds at that moment.
// Cancelling it leaves the field as it was.
void MainFrame::OnBrowse(wxCommandEvent&) {
    wxDirDialog dialog(this, "Choose a directory", platform::kDefaultParentFolder,
                       wxDD_DEFAULT_STYLE, wxDefaultPosition, wxDefaultSize, wxEmptyString);
    if (dialog.ShowModal() == wxID_OK) {
        // WriteText inserts at the caret, so the old path is cleared first; otherwise the two
        // would run together.
        m_dirText->Clear();
        m_dirText->WriteText(dialog.GetPath());
    }
}

bool MainFrame::CheckInstallDir() {
    // Messages of an earlier try are cleared, so that they do not stand among the lines of this
    // check.
    m_errorText->Clear();
    PageProgress progress(m_log, m_gauge, m_errorText);
    const std::vector<std::wstring> lines = InstallerFor(progress).MissingFolders();
    for (const std::wstring& line : lines) {
        m_errorText->AppendText(line);
    }
    // True when no folder is missing; otherwise the lines that say why are already in the error
    // text.
    return lines.empty();
}

wxString MainFrame::GetSpecialFolder(int csidl) {
    return wxString(platform::SpecialFolderPath(csidl));
}

// The folder is read from the field at each call, so each installation action works on what the
// field holds then. `progress` is passed by reference: the callers keep it as a local made before
// the installer, so it outlives it.
install::Installer MainFrame::InstallerFor(install::Progress& progress) const {
    return install::Installer(m_dirText->GetValue().ToStdWstring(), progress);
}

void MainFrame::CreateInstallDir() {
    PageProgress progress(m_log, m_gauge, m_errorText);
    InstallerFor(progress).CreateFolder();
}

void MainFrame::WriteApplication() {
    PageProgress progress(m_log, m_gauge, m_errorText);
    InstallerFor(progress).WriteProgram();
}

void MainFrame::WriteDatabase() {
    PageProgress progress(m_log, m_gauge, m_errorText);
    InstallerFor(progress).WriteDatabase();
}

void MainFrame::CreateDesktopLink() {
    PageProgress progress(m_log, m_gauge, m_errorText);
    InstallerFor(progress).CreateDesktopLink();
}

void MainFrame::CreateStartMenuLink() {
    PageProgress progress(m_log, m_gauge, m_errorText);
    InstallerFor(progress).CreateStartMenuLink();
}

void MainFrame::RemoveInstalledFiles() {
    // The removal has a log and a gauge of its own and no error field, hence the null. Unlike the
    // installer, the remover is given no folder from the window.
    PageProgress progress(m_removeLog, m_removeGauge, nullptr);
    install::Remover(progress).RemoveFiles();
}

void MainFrame::RemoveInstallDir() {
    PageProgress progress(m_removeLog, m_removeGauge, nullptr);
    install::Remover(progress).RemoveFolder();
}

void MainFrame::RemoveDesktopLink() {
    PageProgress progress(m_removeLog, m_removeGauge, nullptr);
    install::Remover(progress).RemoveDesktopLink();
}

void MainFrame::RemoveStartMenuLink() {
    PageProgress progress(m_removeLog, m_removeGauge, nullptr);
    install::Remover(progress).RemoveStartMenuLink();
}
