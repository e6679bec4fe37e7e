#ifndef ZELTRIX_WIZARD_TEXT_FIT_H
#define ZELTRIX_WIZARD_TEXT_FIT_H

// How much room a text needs as the native control shows it. One source per toolkit: GTK asks
// the label itself, Windows measures the way its static control draws.

#include <functional>

#include <wx/gdicmn.h>

class wxRadioBox;
class wxSizer;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

/// The height `text` needs to show every line of its label when the native control wraps it at
/// `width` pixels, in the control's own font.
int WrappedTextHeight(wxStaticText* text, int width);

/// Fits `frame` to `sizer` as its windows stand now: every window under it measured afresh, each
/// static text of fixed width given the height of its wrapped lines, every panel given its
/// sizer's minimum, the frame fitted, the panels laid out again, and the whole window painted
/// again when its size changed. The frame keeps its top-left corner, or, given `place`, goes
/// where `place` puts a window of its new size, in the same move.
void FitFrame(wxWindow* frame, wxSizer* sizer,
              const std::function<wxPoint(const wxSize&)>& place = nullptr);

/// Makes the toolkit measure `window` afresh the next time it is asked, for what it holds now.
void ForgetMeasuredSize(wxWindow* window);

/// Gives the multiline `text`, before its text goes on, the size wx gives it once it holds
/// `lines` lines or more, at the width it was made with; the native control then breaks its text
/// into lines once, not again when a layout sizes it for what it holds.
void SizeForLines(wxTextCtrl* text, int lines);

/// Places the items of `box` again for the labels they hold now, after their labels changed.
void RefitRadioItems(wxRadioBox* box);

#endif  // ZELTRIX_WIZARD_TEXT_FIT_H
