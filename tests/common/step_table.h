#ifndef ZELTRIX_TESTS_COMMON_STEP_TABLE_H
#define ZELTRIX_TESTS_COMMON_STEP_TABLE_H

// What ShowStep shows for each step on a window just opened at step 1: the Next button's label
// and whether Previous and Cancel are shown. The same on every platform.
struct StepLook {
    int step;
    const char* next;
    bool previous;
    bool cancel;
};

inline constexpr StepLook kStepLooks[] = {
    {1, "Next", false, true},    {2, "Next", true, true},      {3, "Next", true, true},
    {4, "Next", true, true},     {5, "Install", false, true},  {6, "Next", false, false},
    {7, "Next", false, false},   {8, "Finish", false, true},   {9, "Finish", false, false},
    {10, "Finish", false, true}, {11, "Finish", false, false},
};

#endif  // ZELTRIX_TESTS_COMMON_STEP_TABLE_H
