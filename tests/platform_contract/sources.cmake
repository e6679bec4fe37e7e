# The contract tests, compiled into the Linux test program (tests/platform) and the Windows one
# (tests/windows), each with its own contract_fixture.cpp.
set(ZELTRIX_PLATFORM_CONTRACT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/make_directory_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/new_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replace_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_link_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/special_folder_test.cpp
)
