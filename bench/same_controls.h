#ifndef ZELTRIX_BENCH_SAME_CONTROLS_H
#define ZELTRIX_BENCH_SAME_CONTROLS_H

class wxFrame;

/// The floor of what the wizard's first window asks for: a plain frame with the same controls of
/// all ten pages, the same texts, fonts, colours, icon and picture, laid out by the same sizers,
/// the first page shown and the others hidden; and nothing else: no event table, no step driver,
/// no accessible names, no language switch. Made, not shown.
wxFrame* NewSameControlsFrame();

#endif  // ZELTRIX_BENCH_SAME_CONTROLS_H
