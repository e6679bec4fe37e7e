// The sweeps run the removal, which works on the fixed folder under /opt: this process and the
// wizards it starts get a private /opt first.

#include <gtest/gtest.h>

#include "sweep.h"
#include "tests/common/private_opt.h"
#include "tests/common/skipped_tests.h"

int main(int argc, char** argv) {
    SetPrivateOptFailure(MakePrivateOpt());  // before gtest, while the process has one thread
    testing::InitGoogleTest(&argc, argv);
    return ExitCodeCountingSkips(RUN_ALL_TESTS());
}
