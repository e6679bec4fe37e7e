#ifndef ZELTRIX_WIZARD_TEXT_FIT_H
#define ZELTRIX_WIZARD_TEXT_FIT_H

// How much room a text needs as the native control shows it. One source per toolkit: GTK asks
// the label itself, Windows measures the way its static control draws.

#include <wx/gdicmn.h>

class wxRadioBox;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

/// The height `text` needs to show every line of its label when the native control wraps it at
/// `width` pixels, in the control's own font.
int WrappedTextHeight(wxStaticText* text, int width);

/// Makes the toolkit measure `window` afresh the next time it is asked, for what it holds now.
void ForgetMeasuredSize(wxWindow* window);

/// Gives the multiline `text`, before its text goes on, the size wx gives it once it holds
/// `lines` lines or more, at the width it was made with; the native control then breaks its text
/// into lines once, not again when a layout sizes it for what it holds.
void SizeForLines(wxTextCtrl* text, int lines);

/// Places the items of `box` again for the labels they hold now, after their labels changed.
void RefitRadioItems(wxRadioBox* box);

#endif  // ZELTRIX_WIZARD_TEXT_FIT_H
