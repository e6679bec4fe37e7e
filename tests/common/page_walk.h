#ifndef ZELTRIX_TESTS_COMMON_PAGE_WALK_H
#define ZELTRIX_TESTS_COMMON_PAGE_WALK_H

// Every page of the wizard, reached every way a user reaches it, in one language: the same walk
// for the layout checks of both platforms, each driving the window its own way.

#include <functional>
#include <string>

class MainFrameProbe;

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

/// Walks an installation (each page also reached back by Previous), a removal and a failed
/// folder check in `language` (0 Dutch, 1 English), the language chosen on the choice page each
/// time, English by way of Dutch. `visit` is called on every page as it shows; `missingFolder`
/// names a folder that does not exist.
void WalkEveryPage(const PageWalkSteps& steps, int language, const std::string& missingFolder);

#endif  // ZELTRIX_TESTS_COMMON_PAGE_WALK_H
