#ifndef ZELTRIX_TESTS_COMMON_PAGE_WALK_H
#define ZELTRIX_TESTS_COMMON_PAGE_WALK_H

// Every page of the wizard, reached every way a user reaches it, in one language: the same walk
// for the layout checks of both platforms, each driving the window its own way.

#include <functional>
#include <string>

class MainFrameProbe;
class wxWindow;

struct PageWalkSteps {
    std::function<MainFrameProbe&()> restart;  // closes the window, opens a fresh one
    std::function<void()> next;
    std::function<void()> previous;
    std::function<void(int item)> chooseLanguage;
    std::function<void(int item)> chooseAction;
    std::function<void()> accept;
    std::function<void(const std::string& folder)> chooseFolder;
    std::function<void(const std::string& where)> visit;  // checks the page that shows now
};

/// The steps both platforms take alike: Next, Previous and the acceptance box (ticked if it is
/// not) by `click`, the folder typed into its field. `probe` gives the window that shows now;
/// `settle` lets it catch up. The caller fills in the rest.
PageWalkSteps CommonSteps(std::function<MainFrameProbe&()> probe,
                          std::function<void(wxWindow*)> click, std::function<void()> settle);

/// Walks an installation (each page also reached back by Previous), a removal and a failed
/// folder check in `language` (0 Dutch, 1 English), the language chosen on the choice page each
/// time, English by way of Dutch. `visit` is called on every page as it shows; `missingFolder`
/// names a folder that does not exist.
/// Has `check` run after every step the walk takes (Next, Previous, a radio item, the acceptance
/// box), named by the step and the page last visited before it, besides `visit` on the pages.
void CheckAfterEveryStep(PageWalkSteps& steps, std::function<void(const std::string& after)> check);

void WalkEveryPage(const PageWalkSteps& steps, int language, const std::string& missingFolder);

#endif  // ZELTRIX_TESTS_COMMON_PAGE_WALK_H
