// The window as it opens, the fixed identifiers, and the ways out of the program.

#include "wizard_fixture.h"

#include <wx/app.h>
#include <wx/iconbndl.h>
#include <wx/scrolwin.h>
#include <wx/statbmp.h>

namespace {

using StartStateTest = WizardTest;

TEST_F(StartStateTest, OpensOnTheChoicePageInEnglish) {
    NewFrame();
    EXPECT_EQ(frame->GetTitle(), "Install, uninstall ZELTRIX (1.0.0)");
    EXPECT_EQ(frame->GetBackgroundColour(), wxColour(255, 255, 255));
    const wxIcon icon = frame->GetIcons().GetIconOfExactSize(wxSize(106, 113));
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 106);
    EXPECT_EQ(icon.GetHeight(), 113);

    EXPECT_EQ(probe->step(), kStepChoice);
    EXPECT_EQ(probe->language(), 1);
    EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->choicePanel()});
    EXPECT_FALSE(probe->previousButton()->IsShown());
    EXPECT_TRUE(probe->nextButton()->IsShown());
    EXPECT_TRUE(probe->cancelButton()->IsShown());
    EXPECT_EQ(probe->nextButton()->GetLabel(), "Next");

    EXPECT_EQ(probe->actionRadio()->GetSelection(), 0);
    EXPECT_EQ(probe->languageRadio()->GetSelection(), 1);
    EXPECT_EQ(probe->languageRadio()->GetCount(), 2u);
    EXPECT_FALSE(probe->acceptCheck()->GetValue());
    EXPECT_TRUE(probe->desktopCheck()->GetValue());
    EXPECT_FALSE(probe->startMenuCheck()->GetValue());
    for (wxGauge* gauge : {probe->gauge(), probe->removeGauge()}) {
        EXPECT_EQ(gauge->GetValue(), 0);
        EXPECT_EQ(gauge->GetRange(), 100);
    }
    for (wxTextCtrl* text : {probe->log(), probe->removeLog(), probe->errorText()}) {
        EXPECT_TRUE(text->IsEmpty());
    }
    EXPECT_EQ(probe->dirText()->GetValue(), "/opt");
    EXPECT_EQ(probe->productText()->GetLabel(), "ZELTRIX desktop software");
}

TEST_F(StartStateTest, UserCannotTypeIntoTheProgramsOwnTexts) {
    NewFrame();
    for (wxTextCtrl* text : {probe->dirText(), probe->licenseTextCtrl(), probe->log(),
                             probe->removeLog(), probe->errorText()}) {
        EXPECT_FALSE(text->IsEditable());
    }
}

TEST_F(StartStateTest, PictureColumnScrollsOverTheWholePicture) {
    NewFrame();
    wxScrolledWindow* pictureWindow = nullptr;
    for (wxWindow* child : frame->GetChildren()) {
        pictureWindow = pictureWindow ? pictureWindow : dynamic_cast<wxScrolledWindow*>(child);
    }
    ASSERT_NE(pictureWindow, nullptr);
    EXPECT_EQ(pictureWindow->GetSize(), wxSize(160, 315));
    EXPECT_EQ(pictureWindow->GetVirtualSize().x, 400);
    wxStaticBitmap* picture = nullptr;
    for (wxWindow* child : pictureWindow->GetChildren()) {
        picture = picture ? picture : dynamic_cast<wxStaticBitmap*>(child);
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetSize(), wxSize(400, 297));
    EXPECT_EQ(picture->GetBitmap().GetSize(), wxSize(400, 297));
    int xUnit = 0, yUnit = 0;
    pictureWindow->GetScrollPixelsPerUnit(&xUnit, &yUnit);
    // Steps of 2 across the 400 columns; down, 297 rows take steps of 1, so the last row too is
    // within the scroll area.
    EXPECT_EQ(xUnit, 2);
    EXPECT_EQ(yUnit, 1);
    // Across, the scroll area is the picture to the pixel (down, the window is the taller).
    EXPECT_EQ(pictureWindow->GetScrollLines(wxHORIZONTAL) * xUnit, 400);
    EXPECT_EQ(probe->productText()->GetParent(), pictureWindow);
    EXPECT_EQ(probe->productText()->GetBackgroundColour(), wxColour(0, 0, 0));
    EXPECT_EQ(probe->productText()->GetForegroundColour(), wxColour(255, 255, 255));
}

TEST_F(StartStateTest, FixedIdentifiersNameTheirControls) {
    NewFrame();
    const struct {
        int id;
        wxWindow* control;
    } cases[] = {
        {1, probe->nextButton()},     {2, probe->cancelButton()},   {3, probe->previousButton()},
        {4, probe->acceptCheck()},    {5, probe->browseButton()},   {6, probe->desktopCheck()},
        {7, probe->startMenuCheck()}, {14, probe->languageRadio()}, {15, probe->actionRadio()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frame->FindWindow(c.id), c.control) << "id " << c.id;
    }
}

// A command event from a control travels up to the frame's table as a click would send it.
void SendFrom(wxWindow* control, wxEventType type) {
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    control->ProcessWindowEvent(event);
}

TEST_F(StartStateTest, EventTableRoutesEachIdentifierToItsHandler) {
    NewFrame();
    SendFrom(probe->nextButton(), wxEVT_BUTTON);
    EXPECT_EQ(probe->step(), kStepWelcome) << "Next";
    SendFrom(probe->previousButton(), wxEVT_BUTTON);
    EXPECT_EQ(probe->step(), kStepChoice) << "Previous";

    probe->languageRadio()->SetSelection(0);
    SendFrom(probe->languageRadio(), wxEVT_RADIOBOX);
    EXPECT_EQ(probe->language(), 0) << "language box";

    // Check boxes and the action box have no handler: nothing moves until Next.
    probe->actionRadio()->SetSelection(1);
    SendFrom(probe->actionRadio(), wxEVT_RADIOBOX);
    SendFrom(probe->desktopCheck(), wxEVT_CHECKBOX);
    EXPECT_EQ(probe->step(), kStepChoice);
    EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->choicePanel()});

    SendFrom(probe->cancelButton(), wxEVT_BUTTON);
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(frame) << "Cancel";
}

TEST_F(StartStateTest, CancelClickEndsTheWizard) {
    NewFrame();
    Click(probe->cancelButton());
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(frame);
    EXPECT_TRUE(wxTopLevelWindows.empty());
}

TEST_F(StartStateTest, CloseBoxEndsTheWizardOnEveryStep) {
    for (int step = kStepChoice; step <= kStepInstallFailed; ++step) {
        NewFrame();
        probe->SetStep(step);
        // Those run the actions; the close box needs no content.
        if (step != kStepInstalling && step != kStepRemoving) {
            frame->ShowStep(step);
        }
        // What the window manager's close box does: a close that may be vetoed, and none is.
        frame->Close(false);
        wxTheApp->ProcessIdle();
        EXPECT_FALSE(frame) << "step " << step;
    }
    EXPECT_TRUE(log->errors.empty());
}

}  // namespace
