# The Windows program as it is shipped: its own manifest and version details (from the values
# set once in the top-level CMakeLists.txt), no time stamp, unused code dropped, and its symbols
# kept apart in zeltrix-setup.exe.debug beside it so a crash report can still be read.

set(ZELTRIX_MANIFEST_NAME "JDravik.ZELTRIX.Setup")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(ZELTRIX_MANIFEST_ARCHITECTURE amd64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|ARM64|arm64)$")
  set(ZELTRIX_MANIFEST_ARCHITECTURE arm64)
else()
  set(ZELTRIX_MANIFEST_ARCHITECTURE x86)
endif()

set(release_generated ${CMAKE_BINARY_DIR}/generated/app)
configure_file(${PROJECT_SOURCE_DIR}/app/release_info.h.in ${release_generated}/release_info.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/app/zeltrix_setup.manifest.in
               ${release_generated}/${ZELTRIX_SETUP_NAME}.exe.manifest @ONLY)

target_sources(${ZELTRIX_SETUP_NAME} PRIVATE app/zeltrix_setup.rc app/windows_entry.cpp
                                             app/dll_search_windows.cpp)
target_include_directories(${ZELTRIX_SETUP_NAME} PRIVATE ${release_generated})
set_property(SOURCE app/zeltrix_setup.rc APPEND PROPERTY OBJECT_DEPENDS
             ${release_generated}/release_info.h
             ${release_generated}/${ZELTRIX_SETUP_NAME}.exe.manifest)

# Only KnownDLLs and the common controls (bound by the manifest to the system's own) at start; the
# other system DLLs that wxMSW links are loaded on first use, after the entry has locked the DLL
# search to System32.
include(${PROJECT_SOURCE_DIR}/cmake/delay_load.cmake)
zeltrix_delay_load(TARGETS ${wxWidgets_LIBRARIES}
  LIBRARIES uxtheme oleacc version winspool winmm wininet msimg32 dwmapi)

# No link time stamp in the PE header, so two builds of one commit are the same bytes.
target_link_options(${ZELTRIX_SETUP_NAME} PRIVATE -Wl,--gc-sections -Wl,--no-insert-timestamp)
# Sections on page boundaries in the file too, so that a loader can map the program rather than
# read it: Wine copies a program with the usual 512-byte file alignment whole into private memory
# at every start, carried files and all (13.5 MB more private memory); mapped, the carried files
# stay on disk until the installation reads them. Costs about 20 KB of padding.
target_link_options(${ZELTRIX_SETUP_NAME} PRIVATE -Wl,--file-alignment,4096)

find_program(ZELTRIX_OBJCOPY NAMES x86_64-w64-mingw32-objcopy objcopy REQUIRED)
# objcopy stamps the PE header it writes with the time unless SOURCE_DATE_EPOCH says otherwise.
add_custom_command(TARGET ${ZELTRIX_SETUP_NAME} POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
          ${ZELTRIX_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${ZELTRIX_SETUP_NAME}>
          $<TARGET_FILE_NAME:${ZELTRIX_SETUP_NAME}>.debug
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
          ${ZELTRIX_OBJCOPY} --strip-all
          --add-gnu-debuglink=$<TARGET_FILE_NAME:${ZELTRIX_SETUP_NAME}>.debug
          $<TARGET_FILE_NAME:${ZELTRIX_SETUP_NAME}>
  WORKING_DIRECTORY $<TARGET_FILE_DIR:${ZELTRIX_SETUP_NAME}>
  COMMENT "Moving the symbols of ${ZELTRIX_SETUP_NAME}.exe to ${ZELTRIX_SETUP_NAME}.exe.debug"
  VERBATIM)
