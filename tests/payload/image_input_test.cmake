# Checks of the application image input, in script mode:
#   cmake -DZELTRIX_SOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -P image_input_test.cmake
include(${ZELTRIX_SOURCE_DIR}/cmake/payload_image.cmake)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/first" "${WORK_DIR}/second" "${WORK_DIR}/inputs")

# --- The stand-in ---------------------------------------------------------------------------
zeltrix_resolve_app_image(standin "" "${WORK_DIR}/first")
file(SIZE "${standin}" size)
if(NOT size EQUAL ZELTRIX_APP_IMAGE_SIZE)
    message(FATAL_ERROR "stand-in has ${size} bytes, not ${ZELTRIX_APP_IMAGE_SIZE}")
endif()
file(READ "${standin}" head LIMIT 200)
if(NOT head MATCHES "^MZ" OR NOT head MATCHES "stand-in")
    message(FATAL_ERROR "stand-in does not start with MZ and say what it is: ${head}")
endif()

# Ten different parts, so that a part carried at the wrong place shows.
set(part_hashes "")
foreach(part RANGE 9)
    math(EXPR offset "${part} * ${ZELTRIX_APP_IMAGE_PART_SIZE}")
    file(READ "${standin}" bytes OFFSET ${offset} LIMIT ${ZELTRIX_APP_IMAGE_PART_SIZE})
    string(SHA256 hash "${bytes}")
    list(APPEND part_hashes ${hash})
endforeach()
list(REMOVE_DUPLICATES part_hashes)
list(LENGTH part_hashes distinct)
if(NOT distinct EQUAL 10)
    message(FATAL_ERROR "only ${distinct} of the stand-in's ten parts differ")
endif()

# The same bytes every time; an unchanged stand-in is not rewritten, so nothing re-embeds.
file(SHA256 "${standin}" first_hash)
file(TIMESTAMP "${standin}" first_time "%Y-%m-%d %H:%M:%S.%f")
zeltrix_resolve_app_image(again "" "${WORK_DIR}/first")
file(TIMESTAMP "${again}" again_time "%Y-%m-%d %H:%M:%S.%f")
if(NOT again STREQUAL standin OR NOT again_time STREQUAL first_time)
    message(FATAL_ERROR "an unchanged stand-in was rewritten (${first_time}, then ${again_time})")
endif()
zeltrix_resolve_app_image(elsewhere "" "${WORK_DIR}/second")
file(SHA256 "${elsewhere}" second_hash)
if(NOT second_hash STREQUAL first_hash)
    message(FATAL_ERROR "two stand-ins differ: ${standin} and ${elsewhere}")
endif()

# --- Given files ----------------------------------------------------------------------------
# Inputs cut from the stand-in (plain text, so it can be read and written back as a string).
math(EXPR short_size "${ZELTRIX_APP_IMAGE_SIZE} - 1")
math(EXPR long_size "${ZELTRIX_APP_IMAGE_SIZE} + 1")
file(READ "${standin}" whole)
string(SUBSTRING "${whole}" 0 ${short_size} short)
file(WRITE "${WORK_DIR}/inputs/empty.exe" "")
file(WRITE "${WORK_DIR}/inputs/short.exe" "${short}")
file(WRITE "${WORK_DIR}/inputs/long.exe" "${whole}x")
file(WRITE "${WORK_DIR}/inputs/right.exe" "${whole}")

# file|exit status 0 or 1|what the output must match
set(must_have "but the application image must have exactly ${ZELTRIX_APP_IMAGE_SIZE} bytes")
set(cases
    "empty.exe|1|has 0 bytes, ${must_have}"
    "short.exe|1|has ${short_size} bytes, ${must_have}"
    "long.exe|1|has ${long_size} bytes, ${must_have}"
    "missing.exe|1|no such file: .*missing.exe"
    "right.exe|0|accepted .*right.exe")
foreach(case IN LISTS cases)
    string(REGEX MATCH "^([^|]*)[|]([^|]*)[|](.*)$" _ "${case}")
    set(name "${CMAKE_MATCH_1}")
    set(must_fail "${CMAKE_MATCH_2}")
    set(pattern "${CMAKE_MATCH_3}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DIMAGE=${WORK_DIR}/inputs/${name}
            -DZELTRIX_SOURCE_DIR=${ZELTRIX_SOURCE_DIR}
            -P ${CMAKE_CURRENT_LIST_DIR}/resolve_image.cmake
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    # CMake wraps long messages; compare on one line.
    string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
    if(must_fail AND result EQUAL 0)
        message(FATAL_ERROR "${name} was accepted: ${output}")
    elseif(NOT must_fail AND NOT result EQUAL 0)
        message(FATAL_ERROR "${name} was refused: ${output}")
    elseif(NOT output MATCHES "${pattern}")
        message(FATAL_ERROR "${name}: output does not match '${pattern}': ${output}")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
