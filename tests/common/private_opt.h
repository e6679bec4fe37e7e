#ifndef ZELTRIX_TESTS_COMMON_PRIVATE_OPT_H
#define ZELTRIX_TESTS_COMMON_PRIVATE_OPT_H

// The removal works on the fixed folder under /opt. A test process gets its own empty /opt in a
// private mount namespace, so no test ever touches the machine's real /opt: as root directly,
// as any other user inside a user namespace of its own where the system allows one.

#include <string>

// Call before any thread starts. Empty on success, otherwise why it could not be had.
std::string MakePrivateOpt();

#endif  // ZELTRIX_TESTS_COMMON_PRIVATE_OPT_H
