#include "wizard_fixture.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace {

std::string g_noPrivateOpt = "not set up";

// Until the window's place on the screen is the same on two looks in a row.
void WaitUntilPlaced(wxWindow* window) {
    wxRect last;
    wxStopWatch watch;
    while (watch.Time() < 2000) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
        const wxRect now = window->GetScreenRect();
        if (now == last) {
            return;
        }
        last = now;
    }
}

// Until the X server has answered every request so far and the toolkit has handled what it sent,
// on two looks in a row a frame apart (GTK lays out on its frame clock); at most two seconds.
void UntilIdle() {
    GdkDisplay* display = gdk_display_get_default();
    wxStopWatch watch;
    int quietLooks = 0;
    while (quietLooks < 2 && watch.Time() < 2000) {
        gdk_display_sync(display);
        const bool busy = gtk_events_pending() || wxTheApp->Pending();
        wxTheApp->Yield(true);
        quietLooks = busy ? 0 : quietLooks + 1;
        if (quietLooks < 2) {
            wxMilliSleep(busy ? 1 : 16);
        }
    }
}

}  // namespace

void SetPrivateOptFailure(const std::string& failure) {
    g_noPrivateOpt = failure;
}

bool PrivateOptAvailable() {
    return g_noPrivateOpt.empty();
}

const std::string& PrivateOptFailure() {
    return g_noPrivateOpt;
}

namespace {

// The test whose cases were skipped, and how many.
const testing::TestInfo* g_skippingTest = nullptr;
size_t g_casesSkipped = 0;

}  // namespace

void NoteCaseSkipped(const std::string& what, const std::string& why) {
    const char* strict = std::getenv("ZELTRIX_STRICT_TESTS");
    if (strict != nullptr && std::string(strict) == "1") {
        ADD_FAILURE() << "case " << what << " skipped in the strict run: " << why;
        return;
    }
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (test != g_skippingTest) {
        g_skippingTest = test;
        g_casesSkipped = 0;
    }
    ++g_casesSkipped;
    std::printf("[ SKIPPED  ] %s.%s, case %s: %s\n", test->test_suite_name(), test->name(),
                what.c_str(), why.c_str());
}

size_t CasesSkippedInThisTest() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return test == g_skippingTest ? g_casesSkipped : 0;
}

void WizardTest::SetUp() {
    home = std::make_unique<TempDir>();
    parent = std::make_unique<TempDir>();
    desktop = *home / "Desktop";
    startMenu = *home / ".local/share/applications";
    std::filesystem::create_directories(desktop);
    std::filesystem::create_directories(startMenu);
    setenv("HOME", home->path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");

    log = new CapturedLog;
    previousLog = wxLog::SetActiveTarget(log);
}

void WizardTest::TearDown() {
    if (frame) {
        frame->Destroy();
    }
    wxTheApp->ProcessIdle();
    wxLog::SetActiveTarget(previousLog);
    delete log;
}

MainFrame* WizardTest::NewFrame() {
    // The same calls the application makes at start-up.
    MainFrame* created = OpenWizardWindow();
    frame = created;
    probe = std::make_unique<MainFrameProbe>(created);
    Settle();
    return created;
}

MainFrame* WizardTest::NewFrameInstallingToTemp() {
    NewFrame();
    probe->dirText()->SetValue(parent->path());
    return frame;
}

void WizardTest::PressNext() {
    wxCommandEvent event(wxEVT_BUTTON, ID_NEXT);
    event.SetEventObject(probe->nextButton());
    probe->nextButton()->ProcessWindowEvent(event);
}

void WizardTest::Settle() {
    UntilIdle();
}

void WizardTest::Click(wxWindow* window) {
    const wxSize size = window->GetSize();
    // Check boxes are clicked on their box, at the left; buttons in their middle.
    ClickAt(window, dynamic_cast<wxCheckBox*>(window) ? wxPoint(8, size.y / 2)
                                                      : wxPoint(size.x / 2, size.y / 2));
}

void WizardTest::ClickAt(wxWindow* window, const wxPoint& offset) {
    ASSERT_TRUE(window->IsShownOnScreen()) << "cannot click a hidden control";
    ClickWatcher watcher(window, true);
    wxUIActionSimulator simulator;
    // A busy machine may still be placing the window after a step change: aim only once it
    // stands still, and aim again if a click went nowhere.
    for (int attempt = 0; attempt < 2 && !watcher.seen; ++attempt) {
        WaitUntilPlaced(window);
        // Let the control see the pointer arrive before the button goes down, as a hand does.
        simulator.MouseMove(window->GetScreenPosition() + offset);
        Settle();
        simulator.MouseClick();
        watcher.Wait(3000);
    }
    ASSERT_TRUE(watcher.seen) << "the click never reached the control";
    Settle();
}

void WizardTest::GoToOptions() {
    ClickNext();  // choice -> welcome
    ClickNext();  // welcome -> licence
    Click(probe->acceptCheck());
    ClickNext();  // licence -> options
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

bool IsDir(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> ListDir(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(path, ignored)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Utf8(const wxString& text) {
    return text.utf8_string();
}

void ChooseRadioItem(wxRadioBox* radio, int item) {
    radio->SetSelection(item);
    wxCommandEvent event(wxEVT_RADIOBOX, radio->GetId());
    event.SetInt(item);
    event.SetEventObject(radio);
    radio->ProcessWindowEvent(event);
}

void OptFolderTest::SetUp() {
    if (!PrivateOptAvailable()) {
        GTEST_SKIP() << "needs a private /opt: " << PrivateOptFailure();
    }
    WizardTest::SetUp();
    std::filesystem::remove_all("/opt/ZELTRIX-100");
}

void OptFolderTest::TearDown() {
    WizardTest::TearDown();
    std::filesystem::remove_all("/opt/ZELTRIX-100");
}
