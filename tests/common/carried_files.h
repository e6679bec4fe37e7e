#ifndef ZELTRIX_TESTS_COMMON_CARRIED_FILES_H
#define ZELTRIX_TESTS_COMMON_CARRIED_FILES_H

// The two carried files as whole byte strings, to compare installed files with.

#include <string>

std::string CarriedAppImage();
std::string CarriedDatabase();

#endif  // ZELTRIX_TESTS_COMMON_CARRIED_FILES_H
