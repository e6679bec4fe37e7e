// Shows every page of the wizard in English and in Dutch, one after the other, and captures
// each from the (virtual) screen: on Linux with ImageMagick (scripts/screenshots.sh), on Windows
// into a BMP by the tour itself (scripts/screenshots_windows.sh, under Wine).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#ifdef _WIN32
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#else
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#endif

#include "install/platform.h"
#include "wizard/main_frame.h"

// Walks the frame through its steps the way the buttons do.
class PageTourGuide {
  public:
    explicit PageTourGuide(MainFrame* frame) : f(frame) {}
    void Go(int step) {
        f->m_step = step;
        f->ShowStep(step);
    }
    void ChooseLanguage(int item) {
        f->m_languageRadio->SetSelection(item);
        wxCommandEvent event(wxEVT_RADIOBOX, ID_LANGUAGE);
        f->OnLanguageBox(event);
    }
    void FailFolderCheck(const wxString& folder) {
        f->m_dirText->SetValue(folder);
        f->CheckInstallDir();
    }
    void SetFolder(const wxString& folder) { f->m_dirText->SetValue(folder); }
    // Next and the acceptance box as their clicks send them, so the window goes from step to step
    // the way a user takes it, not shown anew on each page.
    void PressNext() {
        wxCommandEvent event(wxEVT_BUTTON, ID_NEXT);
        event.SetEventObject(f->m_nextButton);
        f->m_nextButton->ProcessWindowEvent(event);
    }
    void Accept() { f->m_acceptCheck->SetValue(true); }
    int Step() const { return f->m_step; }
    void CheckStartMenu() { f->m_startMenuCheck->SetValue(true); }
    MainFrame* f;
};

namespace {

void Settle() {
    wxStopWatch watch;
    while (watch.Time() < 300) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "capture failed: %s\n", what.c_str());
    std::exit(1);
}

#ifdef _WIN32
const wxString kMissingFolder = "c:\\missing folder";

// The window's rectangle of the screen, title bar and frame included. The static wxMSW has no
// PNG writer, so a BMP; the script converts it.
void Capture(MainFrame* frame, const std::string& folder, const std::string& name) {
    Settle();
    const wxRect rect = frame->GetScreenRect();
    wxBitmap bitmap(rect.width, rect.height, 24);
    {
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    const std::string path = folder + "\\" + name + ".bmp";
    if (!bitmap.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_BMP)) {
        Fail(path);
    }
    std::printf("%s\n", path.c_str());
}
#else
const wxString kMissingFolder = "/srv/missing folder";

void Capture(MainFrame* frame, const std::string& folder, const std::string& name) {
    Settle();
    const wxRect rect = frame->GetScreenRect();
    const std::string command = "import -window root -crop " + std::to_string(rect.width) + "x" +
                                std::to_string(rect.height) + "+" + std::to_string(rect.x) + "+" +
                                std::to_string(rect.y) + " +repage '" + folder + "/" + name +
                                ".png'";
    if (std::system(command.c_str()) != 0) {
        Fail(command);
    }
    std::printf("%s/%s.png\n", folder.c_str(), name.c_str());
}

// Links go to a home of the tour's own, removed again at the end.
class ScratchHome {
  public:
    ScratchHome() {
        char pattern[] = "/tmp/zeltrix-tour-XXXXXX";
        m_home = mkdtemp(pattern);
        std::filesystem::create_directories(m_home + "/Desktop");
        std::filesystem::create_directories(m_home + "/.local/share/applications");
        setenv("HOME", m_home.c_str(), 1);
    }
    ~ScratchHome() { std::filesystem::remove_all(m_home); }

  private:
    std::string m_home;
};
#endif

class TourApp : public wxApp {
  public:
    bool OnInit() override {
        // From the running main loop: before it runs, wxMSW leaves the static boxes and the
        // controls inside them unpainted.
        SetExitOnFrameDelete(false);
        CallAfter(&TourApp::Tour);
        return true;
    }

  private:
    // The window as the program opens it.
    static MainFrame* NewFrame() {
        MainFrame* frame = new MainFrame("Joren Dravik", wxDefaultPosition, wxDefaultSize,
                                         wxDEFAULT_FRAME_STYLE);
        frame->SetSize(200, 100);
        frame->Show(true);
        return frame;
    }

    void Tour() {
        const std::string out = argc > 1 ? std::string(argv[1].utf8_str()) : std::string(".");
#ifndef _WIN32
        ScratchHome home;
#endif
        const struct {
            int language;
            const char* suffix;
        } languages[] = {{1, "en"}, {0, "nl"}};
        // Every page once, by the first step that shows it.
        std::vector<const WizardStepRow*> steps;
        for (int step = kStepChoice; FindWizardStep(step) != nullptr; ++step) {
            const WizardStepRow* row = FindWizardStep(step);
            if (std::none_of(steps.begin(), steps.end(), [row](const WizardStepRow* seen) {
                    return seen->page == row->page;
                })) {
                steps.push_back(row);
            }
        }
        for (const auto& language : languages) {
            MainFrame* frame = NewFrame();
            // Shown and painted first, as the user sees it before choosing a language.
            Settle();
            PageTourGuide probe(frame);
            if (language.language != 1) {
                probe.ChooseLanguage(language.language);
            }
            probe.CheckStartMenu();
            for (const WizardStepRow* row : steps) {
                if (row->step == kStepCheckFailed) {
                    probe.FailFolderCheck(kMissingFolder);
                    probe.SetFolder(platform::kDefaultParentFolder);
                }
                probe.Go(row->step);
                Capture(frame, out,
                        std::to_string(row->step) + "-" + row->name + "-" + language.suffix);
            }
            frame->Destroy();
            Settle();
        }
        // The installed page once more, reached by a walk from the first page, as a user reaches
        // it: the boxes must fill the window there as on a page shown anew.
        for (const auto& language : languages) {
            MainFrame* frame = NewFrame();
            Settle();
            PageTourGuide probe(frame);
            if (language.language != 1) {
                probe.ChooseLanguage(language.language);
                Settle();
            }
            for (int press = 0; press < 5; ++press) {
                if (probe.Step() == kStepLicence) {
                    probe.Accept();
                }
                probe.PressNext();
                Settle();
            }
            if (probe.Step() != kStepInstalled) {
                Fail("the walk ended on step " + std::to_string(probe.Step()) +
                     ", not the installed page");
            }
            Capture(frame, out, std::string("8-installed-walk-") + language.suffix);
            frame->Destroy();
            Settle();
        }
        ExitMainLoop();
    }
};

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
    // The tour installs into /opt and removes from there: give it a private, empty /opt.
    // (On Windows the script gives it a fresh Wine prefix of its own instead.)
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", "/opt", "tmpfs", 0, "size=64m") != 0) {
        std::fprintf(stderr, "the page tour needs root for a private /opt\n");
        return 1;
    }
#endif
    wxApp::SetInstance(new TourApp);
    return wxEntry(argc, argv);
}
