/*
 * Runs the installation and the removal as separate steps, each of which does its work, writes its
 * outcome to the shared Progress and moves the gauge. Folder and file steps ask WriterFor for a
 * writer on every call, so the steps share just the paths fixed at construction and the progress.
 * Links bypass the writer and go through the platform layer. No step returns a result or stops the
 * next one, so the caller must keep the order: folder before files when installing, files before
 * folder when removing.
 */
#include "install/installer.h"

#include <string>

#include "install/installation_writer.h"
#include "install/platform.h"

namespace install {

namespace {

const std::wstring kMissingFolder = L"Directory not exists : ";

}  // namespace

// The paths are worked out here and are const, so every later step uses the same folder. The
// progress is held by reference and must outlive this object.
Installer::Installer(const std::wstring& folderText, Progress& progress)
    : m_paths(InstallationPaths::ForInstallation(folderText)), m_progress(progress) {}

std::vector<std::wstring> Installer::MissingFolders() const {
    std::vector<std::wstring> lines;
    const std::wstring desktop = platform::SpecialFolderPath(CSIDL_DESKTOP);
    for (const std::wstring& folder : {m_paths.parent, desktop}) {
        // A desktop that can't be resolved arrives as an empty string, which is no folder either,
        // so it gives a line with nothing after the colon.
        if (!platform::FolderExists(folder.c_str())) {
            lines.push_back(kMissingFolder + folder + L"\r\n");
        }
    }
    return lines;
}

void Installer::CreateFolder() {
    switch (WriterFor(m_paths, m_progress)->MakeFolder()) {
        case FolderMade::kExisted:
            m_progress.Line(L"Directory ZELTRIX-100 already exists \r\n", false);
            break;
        case FolderMade::kCreated:
            m_progress.Line(L"Directory ZELTRIX-100 created \r\n", false);
            break;
        case FolderMade::kNotCreated:
            m_progress.Line(L"Directory ZELTRIX-100 not created \r\n", true);
            break;
    }
    // Reached for all three outcomes: the gauge shows that the step ran, not that the folder is
    // there.
    m_progress.SetGauge(1);
}

void Installer::WriteProgram() {
    ReportCopy(L"ZELTRIX-100.exe", WriterFor(m_paths, m_progress)->WriteProgram());
}

void Installer::WriteDatabase() {
    ReportCopy(L"sqlite.db", WriterFor(m_paths, m_progress)->WriteDatabase());
}

// The copied line shows the count of the last write alone; the gauge moves only on success.
void Installer::ReportCopy(const wchar_t* fileName, long written) {
    // Negative alone means failure; a count of 0 is still reported as copied.
    if (written < 0) {
        m_progress.Line(std::wstring(L"File ") + fileName + L" not copied \r\n", true);
        return;
    }
    // A file written in pieces of 4096 and then 100 bytes is logged with (100), not (4196).
    m_progress.Line(std::wstring(L"File copied : ") + fileName + L" (" +
                        std::to_wstring(static_cast<int>(written)) + L")\r\n",
                    false);
    // Program and database both set 2, an absolute value, so the second success leaves the gauge
    // where it is.
    m_progress.SetGauge(2);
}

void Installer::CreateDesktopLink() {
    CreateLink(CSIDL_DESKTOP, L"Desktop");
}

void Installer::CreateStartMenuLink() {
    CreateLink(CSIDL_STARTMENU, L"Startmenu");
}

void Installer::CreateLink(int csidl, const wchar_t* what) {
    const std::wstring folder = platform::SpecialFolderPath(csidl);
    // An unresolved folder would put the link at the root of the drive: report it as missing.
    HRESULT result = platform::kPathNotFoundResult;
    if (!folder.empty()) {
        const std::wstring link = FileIn(folder, platform::kLinkFileName);
        // The link's target also supplies its icon, and the installation folder becomes the
        // working directory.
        result = CreateShellLink(m_paths.linkTarget.c_str(), m_paths.folder.c_str(),
                                 L"J. Dravik Hardware/Software Engineering",
                                 m_paths.linkTarget.c_str(), link.c_str());
    }
    // Only exactly 0 counts as created. The code is printed as a signed decimal, so a missing
    // folder, 0x80070003, shows as -2147024893. The flag stays false even on failure, unlike for a
    // failed folder or file.
    m_progress.Line(std::wstring(what) +
                        (result == 0 ? L" shortcut created (" : L" shortcut not created (") +
                        std::to_wstring(static_cast<int>(result)) + L") !!\r\n",
                    false);
    // A relative step, taken on failure too, so the final value depends on how many link steps ran
    // and on the gauge before them.
    m_progress.StepGauge();
}

Remover::Remover(Progress& progress)
    : m_paths(InstallationPaths::ForRemoval()), m_progress(progress) {}

// The removal always looks in the fixed folder, never where the user installed.
void Remover::RemoveFiles() {
    // Each file's line as soon as it is gone, so the page shows the removal as it goes.
    WriterFor(m_paths, m_progress)->RemoveFiles([this](const wchar_t* name, Removal outcome) {
        m_progress.Line(std::wstring(L"File ") + name +
                            (outcome == Removal::kRemoved      ? L" removed \r\n"
                             : outcome == Removal::kNotRemoved ? L" not removed \r\n"
                                                               : L" not existing \r\n"),
                        false);
    });
    m_progress.SetGauge(1);
}

// The platform deletes only an empty folder, so this must follow RemoveFiles; any other file left
// inside gives kNotRemoved.
void Remover::RemoveFolder() {
    switch (WriterFor(m_paths, m_progress)->RemoveFolder()) {
        case Removal::kRemoved:
            m_progress.Line(L"Directory ZELTRIX-100 removed \r\n", false);
            break;
        case Removal::kNotRemoved:
            m_progress.Line(L"Directory ZELTRIX-100 not removed \r\n", false);
            break;
        case Removal::kNotExisting:
            m_progress.Line(L"Directory ZELTRIX-100 not existing \r\n", false);
            break;
    }
    m_progress.SetGauge(2);
}

void Remover::RemoveDesktopLink() {
    RemoveLink(CSIDL_DESKTOP, 3);
}

void Remover::RemoveStartMenuLink() {
    RemoveLink(CSIDL_STARTMENU, 4);
}

void Remover::RemoveLink(int csidl, int gaugeValue) {
    // Both looks go through the platform, which asks with the rights of the folder's owner.
    const std::wstring folder = platform::SpecialFolderPath(csidl);
    // With the special folder missing or unresolved, no line is written, but the gauge below still
    // moves.
    if (platform::FolderExists(folder.c_str())) {
        const std::wstring link = FileIn(folder, platform::kLinkFileName);
        // Preset for kNotExisting, whose case therefore only breaks.
        const wchar_t* outcome = L" not existing !\r\n";
        switch (platform::RemoveShellLink(link.c_str())) {
            case platform::LinkRemoval::kRemoved:
                outcome = L" removed !\r\n";
                break;
            case platform::LinkRemoval::kNotRemoved:
                outcome = L" not removed !\r\n";
                break;
            case platform::LinkRemoval::kNotExisting:
                break;
        }
        m_progress.Line(L"File " + link + outcome, false);
    }
    m_progress.SetGauge(gaugeValue);
}

}  // namespace install
