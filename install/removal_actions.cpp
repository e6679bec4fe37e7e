/*
 * Deletes the program's three files, then their folder, then the desktop and start menu links,
 * adding result text to the removal log and moving the gauge from 1 to 4 along the way. Off
 * Windows, the file and folder steps first ask ForRootHelper whether the root helper must do the
 * work; otherwise they act with this process's own rights. The files have to go before the folder,
 * both because only an empty folder can be removed and because the helper accepts its two removal
 * requests in that order alone. The steps return nothing, so a failure shows only in the logs and
 * the next step can still run.
 */
#include "wizard/main_frame.h"

#include <wx/filefn.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include "install/platform.h"
#ifndef _WIN32
#include <cerrno>

#include "install/root_helper.h"
#endif

namespace {

// The platform's deletion, which waits out a file held open for a moment elsewhere, reported as
// wx reports a failed deletion.
bool RemoveFile(const wxString& path) {
    if (platform::RemoveFile(path.wc_str())) {
        return true;
    }
    // wxLogSysError appends the system's last error, so no call that could change it may come
    // between the failed deletion and this line.
    wxLogSysError("File '%s' couldn't be removed", path);
    return false;
}

#ifndef _WIN32
// The removal folder's parent is root's: the root helper, if there is one, removes there.
bool ForRootHelper() {
    const wxString folder(platform::kRemovalFolder);
    // For "/opt/ZELTRIX-100" this asks about "/opt". The answer is true only while the helper is
    // connected and this process cannot write there itself; once Ask has lost the helper, later
    // steps take the direct way.
    return helper::ForFolder(folder.BeforeLast('/').ToStdString());
}
#endif

}  // namespace

// The removal always looks in the fixed folder, never where the user installed.
void MainFrame::RemoveInstalledFiles() {
    const wxString folder(platform::kRemovalFolder);
#ifndef _WIN32
    if (ForRootHelper()) {
        const helper::Answer answer = helper::Ask(helper::Request::kRemoveFiles);
        const bool refused = answer.outcome == helper::kRefused;
        // A refusal carries no result per file, so the disk is looked at from here instead. A
        // missing folder logs nothing in this step; RemoveInstallDir reports it.
        if (answer.outcome == helper::kFolderPresent || (refused && wxDirExists(folder))) {
            int i = 0;
            // Same order as the helper's kRemovedFiles: answer.files and answer.fileErrors are
            // matched to these names by position alone.
            for (const char* name : {"ZELTRIX-100.exe", "ZELTRIX-100.txt", "sqlite.db"}) {
                const wxString path = folder + platform::kPathSeparator + name;
                // A helper that is gone removed nothing: what is there stays.
                int outcome = refused ? (wxFileExists(path) ? helper::kNotRemoved
                                                            : helper::kNotExisting)
                                      : answer.files[i];
                if (outcome == helper::kNotRemoved) {
                    // The error happened in the helper's process, so it is copied into errno,
                    // where wxLogSysError looks for it.
                    errno = refused ? answer.error : answer.fileErrors[i];
                    wxLogSysError("File '%s' couldn't be removed", path);
                }
                m_removeLog->AppendText(wxString("File ") + name +
                                        (outcome == helper::kRemoved      ? " removed \r\n"
                                         : outcome == helper::kNotRemoved ? " not removed \r\n"
                                                                          : " not existing \r\n"));
                ++i;
            }
        }
        m_removeGauge->SetValue(1);
        return;
    }
#endif
    if (wxDirExists(folder)) {
        // What an interrupted installation left would keep the folder from going.
        for (const wchar_t* name : {L"ZELTRIX-100.exe", L"sqlite.db"}) {
            platform::RemoveStaleTemporaries(folder.wc_str(), name);
        }
        for (const char* name : {"ZELTRIX-100.exe", "ZELTRIX-100.txt", "sqlite.db"}) {
            const wxString path = folder + platform::kPathSeparator + name;
            const char* outcome = " not existing \r\n";
            // A failed deletion does not stop the loop, but the file left behind then keeps the
            // folder from being removed.
            if (wxFileExists(path)) {
                outcome = RemoveFile(path) ? " removed \r\n" : " not removed \r\n";
            }
            m_removeLog->AppendText(wxString("File ") + name + outcome);
        }
    }
    m_removeGauge->SetValue(1);
}

void MainFrame::RemoveInstallDir() {
    const wxString folder(platform::kRemovalFolder);
#ifndef _WIN32
    if (ForRootHelper()) {
        // Granted only after kRemoveFiles on the same connection, and only once; otherwise the
        // answer is kRefused with EPERM.
        const helper::Answer answer = helper::Ask(helper::Request::kRemoveFolder);
        // A refusal with the folder still there falls through to the last branch, which reports
        // answer.error.
        if (answer.outcome == helper::kFolderMissing ||
            (answer.outcome == helper::kRefused && !wxDirExists(folder))) {
            m_removeLog->AppendText("Directory ZELTRIX-100 not existing \r\n");
        } else if (answer.outcome == helper::kFolderRemoved) {
            m_removeLog->AppendText("Directory ZELTRIX-100 removed \r\n");
        } else {
            errno = answer.error;
            wxLogSysError("Directory '%s' couldn't be removed", folder);
            m_removeLog->AppendText("Directory ZELTRIX-100 not removed \r\n");
        }
        m_removeGauge->SetValue(2);
        return;
    }
#endif
    if (wxDirExists(folder)) {
        // wxRmdir takes only an empty folder, so any other file in it leads to "not removed".
        m_removeLog->AppendText(wxRmdir(folder) ? "Directory ZELTRIX-100 removed \r\n"
                                                : "Directory ZELTRIX-100 not removed \r\n");
    } else {
        m_removeLog->AppendText("Directory ZELTRIX-100 not existing \r\n");
    }
    m_removeGauge->SetValue(2);
}

void MainFrame::RemoveDesktopLink() {
    RemoveLink(CSIDL_DESKTOP, 3);
}

void MainFrame::RemoveStartMenuLink() {
    RemoveLink(CSIDL_STARTMENU, 4);
}

void MainFrame::RemoveLink(int csidl, int gaugeValue) {
    // Both looks go through the platform, which asks with the rights of the folder's owner.
    const wxString folder = GetSpecialFolder(csidl);
    if (platform::FolderExists(folder.wc_str())) {
        const wxString link = folder + platform::kPathSeparator + platform::kLinkFileName;
        m_removeLog->AppendText("File ");
        m_removeLog->AppendText(link);
        // The path is already in the log, so each case only finishes that line.
        switch (platform::RemoveShellLink(link.wc_str())) {
            case platform::LinkRemoval::kRemoved:
                m_removeLog->AppendText(" removed !\r\n");
                break;
            case platform::LinkRemoval::kNotRemoved:
                m_removeLog->AppendText(" not removed !\r\n");
                break;
            case platform::LinkRemoval::kNotExisting:
                m_removeLog->AppendText(" not existing !\r\n");
                break;
        }
    }
    // Outside the test, so the gauge moves on even when the special folder is missing and nothing
    // was logged.
    m_removeGauge->SetValue(gaugeValue);
}
