#include "tests/common/main_frame_probe.h"

std::vector<wxPanel*> MainFrameProbe::PagesByStep() const {
    return {choicePanel(),        welcomePanel(),    removeConfirmPanel(), licensePanel(),
            optionsPanel(),       installPanel(),    removePanel(),        installDonePanel(),
            installFailedPanel(), removeDonePanel(), installFailedPanel()};
}

std::vector<wxPanel*> MainFrameProbe::ShownPages() const {
    std::vector<wxPanel*> shown;
    for (wxSizerItem* item : pageSizer()->GetChildren()) {
        wxPanel* panel = dynamic_cast<wxPanel*>(item->GetWindow());
        if (panel && item->IsShown()) {
            shown.push_back(panel);
        }
    }
    return shown;
}
