#include "same_controls.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "wizard/main_frame.h"
#include "wizard/page_fit.h"

// The wizard's own window, made by its own CreateControls, without what the wizard does around
// it: as its constructor, less the accessible names, the keyboard chain and the first step, whose
// look (the choice page shown, Previous hidden, the fit, the focus on Next) is set here directly.
MainFrame::MainFrame(PagesOnly, void (*mark)(const char* part))
    : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE, wxFrameNameStr) {
    const auto step = [mark](const char* name) {
        if (mark != nullptr) {
            mark(name);
        }
    };
    step("frame");
    DressFrame();
    step("icon");
    CreateControls(this, true, true);
    step("picture column, pages and button bar");
    m_pageSizer->Show(m_welcomePanel, false, true);
    m_pageSizer->Show(m_choicePanel, true, true);
    m_buttonSizer->Show(m_previousButton, false, true);
    m_buttonSizer->Layout();
    m_pageSizer->Layout();
    FitFrame(this, m_topSizer);
    m_nextButton->SetFocus();
    step("layout");
}

wxFrame* NewSameControlsFrame(void (*mark)(const char* step)) {
    return new MainFrame(MainFrame::PagesOnly{}, mark);
}
