#ifndef ZELTRIX_BENCH_SAME_CONTROLS_H
#define ZELTRIX_BENCH_SAME_CONTROLS_H

class wxFrame;

/// The floor of what the wizard's first window asks for: the wizard's window with the same
/// controls of all ten pages, texts, fonts, colours, icon and picture, made by the wizard's own
/// CreateControls and laid out by the same sizers, the first page shown and the others hidden; and
/// nothing else the wizard does: no accessible names, no keyboard chain, no step driver, no
/// language switch. Made, not shown. `mark`, when given, is called with a name after each part
/// (the frame, its icon, the controls, the layout), for a profile of where the time goes.
wxFrame* NewSameControlsFrame(void (*mark)(const char* step) = nullptr);

#endif  // ZELTRIX_BENCH_SAME_CONTROLS_H
