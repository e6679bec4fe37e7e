#include "wizard/main_frame.h"

#include <cerrno>

#include <wx/dirdlg.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "install/platform.h"
#include "payload/payload.h"
#ifndef _WIN32
#include "install/root_helper.h"
#endif

namespace {

// The folder text without one trailing separator, then the installation folder and the file.
wxString InstalledFilePath(const wxString& folderText, const char* fileName) {
    const wxString separator(platform::kPathSeparator);
    wxString parent = folderText;
    if (parent.EndsWith(separator)) {
        parent.RemoveLast();
    }
    return parent + separator + "ZELTRIX-100" + separator + fileName;
}

// Writes the pieces straight from where they lie into a new file that takes its final name only
// once it is whole and on disk, so the final name holds either the old file or the whole new one,
// and a run that dies leaves at most a temporary that the next run clears. Returns the count of
// the last write, or -1 when the file was not put in place.
long WriteWholeFile(const wxString& path, const CarriedPiece* pieces, std::size_t count,
                   platform::FileUse use) {
    const wxString separator(platform::kPathSeparator);
    platform::RemoveStaleTemporaries(path.BeforeLast(separator[0]).wc_str(),
                                     path.AfterLast(separator[0]).wc_str());
    platform::NewFile newFile(path.wc_str(), use);
    if (newFile.descriptor() < 0) {
        wxLogSysError("can't create file '%s'", path);
        return -1;
    }
    wxFile file;
    file.Attach(newFile.descriptor());
    bool complete = true;
    std::size_t lastCount = 0;
    for (std::size_t i = 0; i < count; ++i) {
        lastCount = file.Write(pieces[i].data, pieces[i].size);
        complete = complete && lastCount == pieces[i].size;
    }
    file.Detach();  // NewFile closes it once it is in place
    if (!complete) {
        return -1;
    }
    if (!newFile.Commit()) {
        wxLogSysError("can't put file '%s' in place", path);
        return -1;
    }
    return static_cast<long>(lastCount);
}

#ifndef _WIN32
// The platform layer names files by wx's own rules, so both see the same folder even when its
// bytes are not valid in any encoding.
std::string ToolkitFileNameBytes(const std::wstring& name) {
    const wxCharBuffer bytes = wxConvFileName->cWC2MB(name.c_str());
    return bytes.data() ? std::string(bytes.data(), bytes.length()) : std::string();
}

std::wstring ToolkitFileNameText(const std::string& bytes) {
    const wxWCharBuffer text = wxConvFileName->cMB2WC(bytes.c_str());
    return text.data() ? std::wstring(text.data(), text.length()) : std::wstring();
}

[[maybe_unused]] const bool kToolkitFileNames =
    (platform::SetFileNameEncoding(ToolkitFileNameBytes, ToolkitFileNameText), true);

// A parent folder this user cannot write is root's: the root helper, if there is one, writes
// there, from the carried images of its own. Its answer is reported as the writes here report.
bool ForRootHelper(const wxString& parent) {
    return helper::ForFolder(ToolkitFileNameBytes(parent.ToStdWstring()));
}

long AskRootHelper(helper::Request request, const wxString& parent, const wxString& path) {
    const helper::Answer answer = helper::Ask(request, ToolkitFileNameBytes(parent.ToStdWstring()));
    if (answer.outcome == helper::kFileWritten) {
        return answer.count;
    }
    errno = answer.error;
    switch (answer.outcome) {
        case helper::kFileNotWritten:
            wxLogSysError("can't write file '%s'", path);
            break;
        case helper::kFileNotPlaced:
            wxLogSysError("can't put file '%s' in place", path);
            break;
        default:
            wxLogSysError("can't create file '%s'", path);
            break;
    }
    return -1;
}
#endif

}  // namespace

void MainFrame::OnBrowse(wxCommandEvent&) {
    wxDirDialog dialog(this, "Choose a directory", platform::kDefaultParentFolder,
                       wxDD_DEFAULT_STYLE, wxDefaultPosition, wxDefaultSize, wxEmptyString);
    if (dialog.ShowModal() == wxID_OK) {
        m_dirText->Clear();
        m_dirText->WriteText(dialog.GetPath());
    }
}

bool MainFrame::CheckInstallDir() {
    m_errorText->Clear();
    bool result = true;
    if (!wxDirExists(m_dirText->GetValue())) {
        m_errorText->AppendText("Directory not exists : ");
        m_errorText->AppendText(m_dirText->GetValue());
        m_errorText->AppendText("\r\n");
        result = false;
    }
    const wxString desktop = GetSpecialFolder(CSIDL_DESKTOP);
    if (!platform::FolderExists(desktop.wc_str())) {
        m_errorText->AppendText("Directory not exists : ");
        m_errorText->AppendText(desktop);
        m_errorText->AppendText("\r\n");
        return false;
    }
    return result;
}

// A failed action's line also goes to the failed page, so the wizard cannot end on "finished".
void MainFrame::AppendError(const wxString& line) {
    m_log->AppendText(line);
    m_errorText->AppendText(line);
}

void MainFrame::CreateInstallDir() {
    const wxString folder = m_dirText->GetValue() + platform::kPathSeparator + "ZELTRIX-100";
#ifndef _WIN32
    if (ForRootHelper(m_dirText->GetValue())) {
        const helper::Answer answer = helper::Ask(
            helper::Request::kMakeFolder, ToolkitFileNameBytes(m_dirText->GetValue().ToStdWstring()));
        if (answer.outcome == helper::kFolderExisted) {
            m_log->AppendText("Directory ZELTRIX-100 already exists \r\n");
        } else if (answer.outcome == helper::kFolderCreated) {
            m_log->AppendText("Directory ZELTRIX-100 created \r\n");
        } else {
            AppendError("Directory ZELTRIX-100 not created \r\n");
        }
        m_gauge->SetValue(1);
        return;
    }
#endif
    if (wxDirExists(folder)) {
        m_log->AppendText("Directory ZELTRIX-100 already exists \r\n");
    } else if (platform::MakeDirectory(folder.wc_str()) == 0) {
        m_log->AppendText("Directory ZELTRIX-100 created \r\n");
    } else {
        AppendError("Directory ZELTRIX-100 not created \r\n");
    }
    m_gauge->SetValue(1);
}

void MainFrame::WriteApplication() {
    const wxString path = InstalledFilePath(m_dirText->GetValue(), "ZELTRIX-100.exe");
#ifndef _WIN32
    if (ForRootHelper(m_dirText->GetValue())) {
        ReportCopy("ZELTRIX-100.exe",
                   AskRootHelper(helper::Request::kWriteProgram, m_dirText->GetValue(), path));
        return;
    }
#endif
    ReportCopy("ZELTRIX-100.exe", WriteWholeFile(path, kAppImageParts, WXSIZEOF(kAppImageParts),
                                                  platform::FileUse::Program));
}

void MainFrame::WriteDatabase() {
    const wxString path = InstalledFilePath(m_dirText->GetValue(), "sqlite.db");
#ifndef _WIN32
    if (ForRootHelper(m_dirText->GetValue())) {
        ReportCopy("sqlite.db",
                   AskRootHelper(helper::Request::kWriteDatabase, m_dirText->GetValue(), path));
        return;
    }
#endif
    const CarriedPiece database[] = {{kProfileDbImage, kProfileDbImageSize}};
    ReportCopy("sqlite.db", WriteWholeFile(path, database, WXSIZEOF(database),
                                            platform::FileUse::Data));
}

// The copied line shows the count of the last write alone; the gauge moves only on success.
void MainFrame::ReportCopy(const char* fileName, long written) {
    if (written < 0) {
        AppendError(wxString("File ") + fileName + " not copied \r\n");
        return;
    }
    m_log->AppendText(
        wxString::Format("File copied : %s (%d)\r\n", fileName, static_cast<int>(written)));
    m_gauge->SetValue(2);
}
