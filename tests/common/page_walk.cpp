/*
 * Drives the wizard through an installation, a removal and a failed folder check, using nothing
 * but the functions in a PageWalkSteps. CommonSteps fills in the shared ones and the caller adds
 * the rest; CheckAfterEveryStep may then wrap them before WalkEveryPage calls them. Each run
 * starts with a fresh window, and each step relies on the page the one before it reached. A
 * function the walk calls must be set, as an empty std::function throws.
 */
#include "tests/common/page_walk.h"

#include <memory>

#include "tests/common/main_frame_probe.h"

namespace {

const char* const kLanguageNames[] = {"Dutch", "English"};

// A fresh window with the language chosen as a user chooses it; English is the start language,
// so it is reached by way of Dutch to relabel every control twice.
void StartIn(const PageWalkSteps& steps, int language, const std::string& where) {
    steps.restart();
    steps.visit(where + ", choice page at start");
    steps.chooseLanguage(0);
    steps.visit(where + ", choice page after choosing Dutch");
    if (language == 1) {
        steps.chooseLanguage(1);
        steps.visit(where + ", choice page after choosing English again");
    }
}

}  // namespace

PageWalkSteps CommonSteps(std::function<MainFrameProbe&()> probe,
                          std::function<void(wxWindow*)> click, std::function<void()> settle) {
    PageWalkSteps steps;
    // The probe is asked again at each click, because a restart may have replaced the window since
    // the steps were built.
    steps.next = [probe, click] { click(probe().nextButton()); };
    steps.previous = [probe, click] { click(probe().previousButton()); };
    steps.accept = [probe, click] {
        // A click on a ticked box would clear it, so accepting twice must leave it alone.
        if (!probe().acceptCheck()->IsChecked()) {
            click(probe().acceptCheck());
        }
    };
    steps.chooseFolder = [probe, settle](const std::string& folder) {
        // SetValue, unlike ChangeValue, sends a text event, so handlers of the field run as they
        // do for typing.
        probe().dirText()->SetValue(wxString::FromUTF8(folder));
        settle();
    };
    return steps;
}

void CheckAfterEveryStep(PageWalkSteps& steps, std::function<void(const std::string&)> check) {
    // Shared by all the wrappers below: visit writes the page's name here and the wrapped steps
    // read it when they run.
    auto last = std::make_shared<std::string>("the start");
    steps.visit = [visit = steps.visit, last](const std::string& where) {
        *last = where;
        visit(where);
    };
    const auto wrap = [&check, last](std::function<void()>& step, const std::string& name) {
        // The old step is copied into the closure before the assignment replaces it; held by
        // reference, the wrapper would call itself without end. Previous pressed right after the
        // visit to "Dutch, welcome page" is checked as "after Previous on Dutch, welcome page".
        step = [step, check, last, name] {
            step();
            check(name + " on " + *last);
        };
    };
    const auto wrapItem = [&check, last](std::function<void(int)>& step, const std::string& name) {
        step = [step, check, last, name](int item) {
            step(item);
            check(name + " item " + std::to_string(item) + " on " + *last);
        };
    };
    wrap(steps.next, "after Next");
    wrap(steps.previous, "after Previous");
    wrap(steps.accept, "after accepting");
    wrapItem(steps.chooseLanguage, "after the language");
    wrapItem(steps.chooseAction, "after the action");
}

void WalkEveryPage(const PageWalkSteps& steps, int language, const std::string& missingFolder) {
    // The index is not checked, so `language` must be 0 or 1.
    const std::string in = kLanguageNames[language];
    const auto visit = [&](const std::string& page) { steps.visit(in + ", " + page); };
    // Forwards onto `page`, back by Previous to `previousPage`, and forwards again.
    const auto nextAndBack = [&](const std::string& page, const std::string& previousPage) {
        steps.next();
        visit(page);
        steps.previous();
        visit(previousPage + " by Previous");
        steps.next();
    };

    StartIn(steps, language, in + " installation");
    nextAndBack("welcome page", "choice page");
    nextAndBack("licence page", "welcome page");
    steps.accept();
    visit("licence page, accepted");
    steps.next();
    visit("options page");
    steps.previous();
    visit("licence page by Previous");
    steps.accept();
    // The first Next returns to the options page, the second starts the installation. The visit
    // follows at once, so `next` must not return before the installation has finished.
    steps.next();
    steps.next();
    visit("installation page, finished");
    steps.next();
    visit("installed page");

    StartIn(steps, language, in + " removal");
    steps.chooseAction(1);
    nextAndBack("removal confirmation page", "choice page");
    steps.next();
    visit("removal page, finished");
    steps.next();
    visit("removed page");

    StartIn(steps, language, in + " failed folder check");
    steps.next();
    steps.next();
    steps.accept();
    steps.next();
    steps.chooseFolder(missingFolder);
    visit("options page with another folder");
    steps.next();
    visit("not installed page");
}
