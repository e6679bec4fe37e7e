/*
 * Goes through GoogleTest's results, which are complete only after RUN_ALL_TESTS has returned, to
 * list the skipped tests and choose the exit code.
 */
#include "skipped_tests.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

int ExitCodeCountingSkips(int result) {
    int skipped = 0;
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    for (int s = 0; s < run.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *run.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& test = *suite.GetTestInfo(t);
            if (!test.should_run() || !test.result()->Skipped()) {
                continue;
            }
            std::string why;
            for (int p = 0; p < test.result()->total_part_count(); ++p) {
                const testing::TestPartResult& part = test.result()->GetTestPartResult(p);
                // The last skip message that is not empty wins; without one the printed reason
                // stays empty.
                if (part.skipped() && part.message()[0] != '\0') {
                    why = part.message();
                }
            }
            std::printf("skipped: %s.%s: %s\n", suite.name(), test.name(), why.c_str());
            ++skipped;
        }
    }
    std::fflush(stdout);
    // A failed run keeps its code: 1 with three skips stays 1, while 0 with three skips becomes
    // 77.
    return result == 0 && skipped > 0 ? 77 : result;
}
