#ifndef ZELTRIX_TESTS_COMMON_SKIPPED_TESTS_H
#define ZELTRIX_TESTS_COMMON_SKIPPED_TESTS_H

// The exit code of a test program from RUN_ALL_TESTS()'s `result`: 77 (what ctest is told means
// "skipped") when no test failed but some skipped, so that a run which tested less than it names
// never passes as a whole. Each skipped test is printed as "skipped: Suite.Name: reason".
int ExitCodeCountingSkips(int result);

#endif  // ZELTRIX_TESTS_COMMON_SKIPPED_TESTS_H
