#ifndef ZELTRIX_BENCH_SAME_CONTROLS_H
#define ZELTRIX_BENCH_SAME_CONTROLS_H

class wxFrame;

/// The floor of what the wizard's first window asks for: a plain frame with the same controls of
/// all ten pages, the same texts, fonts, colours, icon and picture, laid out by the same sizers,
/// the first page shown and the others hidden; and nothing else: no event table, no step driver,
/// no accessible names, no language switch. Made, not shown. `mark`, when given, is called with a
/// name after each step (the frame, its icon, the picture column, each page, the button bar, the
/// layout), for a profile of where the time goes.
wxFrame* NewSameControlsFrame(void (*mark)(const char* step) = nullptr);

#endif  // ZELTRIX_BENCH_SAME_CONTROLS_H
