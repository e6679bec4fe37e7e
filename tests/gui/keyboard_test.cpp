// The wizard with the keyboard alone: real key events through the X server, no mouse click.

#include "wizard_fixture.h"

#include <algorithm>
#include <filesystem>

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "tests/common/expected_logs.h"

namespace {

class KeyboardTest : public WizardTest {
  protected:
    MainFrame* NewKeyboardFrame() {
        NewFrame();
        // Without a window manager the keyboard goes to the window under the pointer.
        wxUIActionSimulator().MouseMove(frame->GetScreenRect().GetPosition() + wxPoint(20, 20));
        Settle();
        return frame;
    }

    // One key, pressed and let go, then the events it causes are handled.
    void Press(int key, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator().Char(key, modifiers);
        Settle();
    }

    // Where the focus goes with each Tab (or Shift+Tab), one full round.
    std::vector<wxWindow*> TabRound(std::size_t presses, bool backward) {
        std::vector<wxWindow*> visited;
        for (std::size_t i = 0; i < presses; ++i) {
            Press(WXK_TAB, backward ? wxMOD_SHIFT : wxMOD_NONE);
            visited.push_back(wxWindow::FindFocus());
        }
        return visited;
    }

    // Tabs until the control has the focus; fails if a whole round never reaches it.
    void TabTo(wxWindow* control, bool backward = false) {
        for (int i = 0; i < 12 && wxWindow::FindFocus() != control; ++i) {
            Press(WXK_TAB, backward ? wxMOD_SHIFT : wxMOD_NONE);
        }
        ASSERT_EQ(wxWindow::FindFocus(), control) << "Tab never reached the control";
    }

    // After a step the focus is on Next, and a full round of Tab and of Shift+Tab visits the
    // page's controls and the shown buttons in the order they stand, then comes back to Next.
    void ExpectTabOrder(const std::vector<wxWindow*>& inVisualOrder, const char* page) {
        ASSERT_EQ(wxWindow::FindFocus(), probe->nextButton()) << page;
        const auto next = std::find(inVisualOrder.begin(), inVisualOrder.end(),
                                    static_cast<wxWindow*>(probe->nextButton()));
        ASSERT_NE(next, inVisualOrder.end()) << page;
        std::vector<wxWindow*> forward(next + 1, inVisualOrder.end());
        forward.insert(forward.end(), inVisualOrder.begin(), next + 1);
        EXPECT_EQ(TabRound(forward.size(), false), forward) << page << ": Tab";

        std::vector<wxWindow*> backward(inVisualOrder.rbegin(), inVisualOrder.rend());
        const auto back = std::find(backward.begin(), backward.end(),
                                    static_cast<wxWindow*>(probe->nextButton()));
        std::vector<wxWindow*> backwardRound(back + 1, backward.end());
        backwardRound.insert(backwardRound.end(), backward.begin(), back + 1);
        EXPECT_EQ(TabRound(backwardRound.size(), true), backwardRound) << page << ": Shift+Tab";
    }

    void ExpectClosed() { EXPECT_TRUE(WaitUntilClosed(frame, 2000)) << "the wizard is still open"; }
};

// The pages before any installation, in both languages, the language chosen by the keyboard.
TEST_F(KeyboardTest, TabVisitsTheShownControlsInVisualOrder) {
    NewKeyboardFrame();
    const auto p = probe.get();
    for (int language : {1, 0}) {
        ASSERT_EQ(p->step(), kStepChoice);
        ExpectTabOrder({p->actionRadio(), p->languageRadio(), p->nextButton(), p->cancelButton()},
                       "choice");
        if (language == 0) {
            break;
        }
        // The arrow keys move within the language box (Dutch stands left of English); on GTK
        // the focus moves and Space selects.
        TabTo(p->languageRadio());
        Press(WXK_LEFT);
        Press(WXK_SPACE);
        ASSERT_EQ(p->languageRadio()->GetSelection(), 0);
        EXPECT_EQ(p->language(), 0);
        EXPECT_EQ(p->nextButton()->GetLabel(), "Volgende");
        TabTo(p->nextButton());
    }

    Press(WXK_SPACE);
    ASSERT_EQ(p->step(), kStepWelcome);
    ExpectTabOrder({p->previousButton(), p->nextButton(), p->cancelButton()}, "welcome");
    Press(WXK_RETURN);
    ASSERT_EQ(p->step(), kStepLicence);
    ExpectTabOrder({p->licenseTextCtrl(), p->acceptCheck(), p->previousButton(), p->nextButton(),
                    p->cancelButton()},
                   "licence");
    Press(WXK_SPACE);
    EXPECT_EQ(p->step(), kStepLicence) << "Next does nothing until the licence is accepted";
    TabTo(p->acceptCheck(), true);
    Press(WXK_SPACE);
    ASSERT_TRUE(p->acceptCheck()->IsChecked());
    TabTo(p->nextButton());
    Press(WXK_SPACE);
    ASSERT_EQ(p->step(), kStepOptions);
    ExpectTabOrder({p->dirText(), p->browseButton(), p->desktopCheck(), p->startMenuCheck(),
                    p->previousButton(), p->nextButton(), p->cancelButton()},
                   "options");
    TabTo(p->previousButton(), true);
    Press(WXK_RETURN);
    ASSERT_EQ(p->step(), kStepLicence);
    EXPECT_EQ(wxWindow::FindFocus(), p->nextButton()) << "Previous is hidden under the focus";
    TabTo(p->previousButton(), true);
    Press(WXK_SPACE);
    ASSERT_EQ(p->step(), kStepWelcome);
    Press(WXK_TAB, wxMOD_SHIFT);
    Press(WXK_SPACE);
    ASSERT_EQ(p->step(), kStepChoice);
    EXPECT_EQ(wxWindow::FindFocus(), p->nextButton());

    // Uninstall, with the arrow keys in the action box.
    TabTo(p->actionRadio(), true);
    Press(WXK_RIGHT);
    Press(WXK_SPACE);
    ASSERT_EQ(p->actionRadio()->GetSelection(), 1);
    TabTo(p->nextButton());
    Press(WXK_SPACE);
    ASSERT_EQ(p->step(), kStepRemoveConfirm);
    ExpectTabOrder({p->previousButton(), p->nextButton(), p->cancelButton()}, "remove confirm");

    // Cancel from the keyboard ends the wizard.
    TabTo(p->cancelButton());
    Press(WXK_SPACE);
    ExpectClosed();
}

// The failed page: a folder check that fails for want of a desktop folder.
TEST_F(KeyboardTest, FailedFolderCheckLandsOnFinish) {
    std::filesystem::remove_all(desktop);
    NewKeyboardFrame();
    const auto p = probe.get();
    Press(WXK_SPACE);
    Press(WXK_SPACE);
    TabTo(p->acceptCheck(), true);
    Press(WXK_SPACE);
    TabTo(p->nextButton());
    Press(WXK_SPACE);
    ASSERT_EQ(p->step(), kStepOptions);
    Press(WXK_SPACE);
    ASSERT_EQ(p->step(), kStepCheckFailed);
    ExpectTabOrder({p->errorText(), p->nextButton()}, "failed");
    Press(WXK_RETURN);
    ExpectClosed();
}

class KeyboardWalkTest : public KeyboardTest {
  protected:
    void SetUp() override {
        if (!PrivateOptAvailable()) {
            GTEST_SKIP() << "installs into /opt: needs a private /opt (root)";
        }
        KeyboardTest::SetUp();
    }
};

TEST_F(KeyboardWalkTest, InstallThenRemove) {
    NewKeyboardFrame();
    const auto p = probe.get();
    Press(WXK_SPACE);  // choice -> welcome
    Press(WXK_SPACE);  // welcome -> licence
    ASSERT_EQ(p->step(), kStepLicence);
    TabTo(p->acceptCheck(), true);
    Press(WXK_SPACE);
    ASSERT_TRUE(p->acceptCheck()->IsChecked());
    TabTo(p->nextButton());
    Press(WXK_RETURN);
    ASSERT_EQ(p->step(), kStepOptions);
    TabTo(p->startMenuCheck(), true);
    Press(WXK_SPACE);
    ASSERT_TRUE(p->desktopCheck()->IsChecked());
    ASSERT_TRUE(p->startMenuCheck()->IsChecked());
    TabTo(p->nextButton());
    Press(WXK_RETURN);  // Install

    ASSERT_EQ(p->step(), kStepInstalling);
    const std::string desktopLink = desktop + "/ZELTRIX(100).desktop";
    const std::string startMenuLink = startMenu + "/ZELTRIX(100).desktop";
    EXPECT_EQ(Utf8(p->log()->GetValue()), expected_log::WholeInstallation<std::string>());
    ExpectTabOrder({p->log(), p->nextButton()}, "installing");
    Press(WXK_SPACE);
    ASSERT_EQ(p->step(), kStepInstalled);
    ExpectTabOrder({p->nextButton()}, "installed");
    Press(WXK_RETURN);  // Finish
    ExpectClosed();

    NewKeyboardFrame();
    const auto q = probe.get();
    TabTo(q->actionRadio(), true);
    Press(WXK_RIGHT);
    Press(WXK_SPACE);
    ASSERT_EQ(q->actionRadio()->GetSelection(), 1);
    TabTo(q->nextButton());
    Press(WXK_RETURN);
    ASSERT_EQ(q->step(), kStepRemoveConfirm);
    Press(WXK_SPACE);
    ASSERT_EQ(q->step(), kStepRemoving);
    EXPECT_EQ(Utf8(q->removeLog()->GetValue()),
              expected_log::WholeRemoval(desktopLink, startMenuLink));
    ExpectTabOrder({q->removeLog(), q->nextButton()}, "removing");
    Press(WXK_SPACE);
    ASSERT_EQ(q->step(), kStepRemoved);
    ExpectTabOrder({q->nextButton()}, "removed");
    Press(WXK_SPACE);  // Finish
    ExpectClosed();
    EXPECT_FALSE(Exists("/opt/ZELTRIX-100"));
    EXPECT_TRUE(log->errors.empty());
}

}  // namespace
