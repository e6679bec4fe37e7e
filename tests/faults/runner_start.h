#ifndef ZELTRIX_TESTS_FAULTS_RUNNER_START_H
#define ZELTRIX_TESTS_FAULTS_RUNNER_START_H

// What both runners do before their actions: the first argument "split" (the runner splits as the
// program does when root runs it for SUDO_UID, and its actions run in the user's process, with the
// root helper), and arming the fault injector, when one is preloaded, to count from there.

#include <dlfcn.h>

#include <optional>
#include <string>

#include "app/self_elevation.h"

inline void ArmFaultInjector() {
    using ArmFunction = void (*)();
    if (auto arm = reinterpret_cast<ArmFunction>(dlsym(RTLD_DEFAULT, "zeltrix_fault_arm"))) {
        arm();
    }
}

// Where the actions start in argv; empty in the process that only waited for the user's, whose
// exit code is then in `ended`.
inline std::optional<int> FirstActionArgument(int argc, char** argv, int& ended) {
    if (argc > 1 && std::string(argv[1]) == "split") {
        if (const std::optional<int> code = SplitForDesktopUser()) {
            ended = *code;
            return std::nullopt;
        }
        return 2;
    }
    return 1;
}

#endif  // ZELTRIX_TESTS_FAULTS_RUNNER_START_H
