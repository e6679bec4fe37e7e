/*
 * Builds the wizard's own MainFrame through its PagesOnly constructor, handing `mark` on.
 */
#include "same_controls.h"

#include "wizard/main_frame.h"

wxFrame* NewSameControlsFrame(void (*mark)(const char* step)) {
    return new MainFrame(MainFrame::PagesOnly{}, mark);
}
