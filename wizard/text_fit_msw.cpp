#include "wizard/text_fit.h"

#include <wx/font.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/msw/wrapwin.h>

// A left-aligned static control draws its text with these flags; measured the same way, the
// height is exactly what it will fill.
int WrappedTextHeight(wxStaticText* text, int width) {
    HWND window = static_cast<HWND>(text->GetHWND());
    HDC dc = ::GetDC(window);
    HGDIOBJ oldFont = ::SelectObject(dc, text->GetFont().GetHFONT());
    const std::wstring label = text->GetLabelText().ToStdWstring();
    RECT bounds = {0, 0, width, 0};
    ::DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &bounds,
                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(window, dc);
    return bounds.bottom - bounds.top;
}

// The native controls are measured by wx each time it is asked.
void ForgetMeasuredSize(wxWindow* window) {
    window->InvalidateBestSize();
}

// wxMSW places a radio box's items only when the box moves or changes size, so after a label
// changes they keep the widths of their old labels ("Nederl" for "Nederlands"), and a forced
// SetSize does not help: the radio box drops the flag on its way to the placing. A size one
// pixel wider and back places them again for what they say now.
void RefitRadioItems(wxRadioBox* box) {
    const wxRect rect = box->GetRect();
    box->SetSize(rect.x, rect.y, rect.width + 1, rect.height);
    box->SetSize(rect);
}

// wx measures a multiline edit control one line high per line it holds, two at least and ten at
// most, plus its edge once. Empty, it measures two lines; asked for less than a line, one: the
// difference is a line. Windows breaks an edit control's text into lines again whenever its size
// changes, which for a licence of some kilobytes takes long.
void SizeForLines(wxTextCtrl* text, int lines) {
    const int twoLines = text->GetBestSize().y;
    const int line = twoLines - text->GetSizeFromTextSize(0, 1).y;
    const wxSize size(text->GetMinSize().x, twoLines + (lines - 2) * line);
    text->SetMinSize(size);
    text->SetSize(size);
}
