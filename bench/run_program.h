#ifndef ZELTRIX_BENCH_RUN_PROGRAM_H
#define ZELTRIX_BENCH_RUN_PROGRAM_H

#include <string>
#include <vector>

// Starts a program found on PATH with these arguments and waits for it, as a shell would without
// the shell; true when it exits with 0.
bool RunProgram(const std::vector<std::string>& arguments);

#endif  // ZELTRIX_BENCH_RUN_PROGRAM_H
