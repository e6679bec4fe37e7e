# Configures and builds given_image/ with a given application image, in script mode:
#   cmake -DZELTRIX_SOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -DGENERATOR=<generator>
#         -DC_COMPILER=<cc> -DCXX_COMPILER=<c++> -P given_image_test.cmake
include(${ZELTRIX_SOURCE_DIR}/cmake/payload_image.cmake)

set(build_dir "${WORK_DIR}/build")
set(image "${WORK_DIR}/given.exe")
set(wrong_image "${WORK_DIR}/wrong.exe")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(result "${result}" PARENT_SCOPE)
    set(output "${output}" PARENT_SCOPE)
    if(NOT what STREQUAL "may fail" AND NOT result EQUAL 0)
        message(FATAL_ERROR "${what} failed (${result}):\n${output}")
    endif()
endfunction()

function(configure_with image_file)
    run("${ARGN}" ${CMAKE_COMMAND} -S ${ZELTRIX_SOURCE_DIR}/tests/payload/given_image -B ${build_dir}
        -G ${GENERATOR} -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
        -DZELTRIX_SOURCE_DIR=${ZELTRIX_SOURCE_DIR} -DZELTRIX_APP_IMAGE=${image_file})
    set(result "${result}" PARENT_SCOPE)
    set(output "${output}" PARENT_SCOPE)
endfunction()

function(build what)
    run("${what}" ${CMAKE_COMMAND} --build ${build_dir})
    set(output "${output}" PARENT_SCOPE)
endfunction()

function(check_embedded what)
    run("${what}" ${build_dir}/app_image_test)
endfunction()

# Both lines the build prints when it embeds the image or makes the database.
set(embeds "carried_files[.]S")
set(makes_db "Generating the starter profile database")

# A wrong size stops the configure step and names both sizes.
file(WRITE "${wrong_image}" "MZ too short")
configure_with("${wrong_image}" "may fail")
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
if(result EQUAL 0 OR NOT flat MATCHES "has 12 bytes, but the application image must have exactly ${ZELTRIX_APP_IMAGE_SIZE} bytes")
    message(FATAL_ERROR "a 12-byte image was not refused with both sizes (${result}):\n${output}")
endif()

# The right size is carried byte for byte.
zeltrix_write_placeholder_image("${image}" "Given image for the payload test, first edition")
configure_with("${image}" "configure with the given image")
build("first build")
check_embedded("comparison with the first edition")

# Nothing changed: configuring and building again embeds nothing and makes no database.
configure_with("${image}" "second configure")
build("build without changes")
if(output MATCHES "${embeds}" OR output MATCHES "${makes_db}")
    message(FATAL_ERROR "a build without changes redid payload work:\n${output}")
endif()

# A changed image of the same path is embedded anew.
zeltrix_write_placeholder_image("${image}" "Given image for the payload test, second edition")
build("build after the image changed")
if(NOT output MATCHES "${embeds}")
    message(FATAL_ERROR "a changed image was not embedded again:\n${output}")
endif()
check_embedded("comparison with the second edition")

# The database comes out byte for byte the same when made again.
set(db "${build_dir}/payload/sqlite.db")
file(RENAME "${db}" "${db}.first")
build("build that remakes the database")
if(NOT output MATCHES "${makes_db}")
    message(FATAL_ERROR "the database was not made again:\n${output}")
endif()
run("database comparison" ${CMAKE_COMMAND} -E compare_files "${db}.first" "${db}")

file(REMOVE_RECURSE "${WORK_DIR}")
