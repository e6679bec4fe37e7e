#ifndef ZELTRIX_WIZARD_PAGE_FIT_H
#define ZELTRIX_WIZARD_PAGE_FIT_H

// The window fitted to its pages as they stand, with every text whole (wizard/text_fit.h measures
// each text the way its toolkit shows it).

#include <functional>

#include <wx/gdicmn.h>

class wxSizer;
class wxWindow;

/// Fits `frame` to `sizer` as its windows stand now: every window under it measured afresh, each
/// static text of fixed width given the height of its wrapped lines, every panel given its
/// sizer's minimum, the frame fitted, the panels laid out again, and the whole window painted
/// again when its size changed. The frame keeps its top-left corner, or, given `place`, goes
/// where `place` puts a window of its new size, in the same move.
void FitFrame(wxWindow* frame, wxSizer* sizer,
              const std::function<wxPoint(const wxSize&)>& place = nullptr);

#endif  // ZELTRIX_WIZARD_PAGE_FIT_H
