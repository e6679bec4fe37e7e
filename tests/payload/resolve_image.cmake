# Runs the configure-time image check alone: cmake -DIMAGE=<file> -DZELTRIX_SOURCE_DIR=<dir> -P
include(${ZELTRIX_SOURCE_DIR}/cmake/payload_image.cmake)
zeltrix_resolve_app_image(image "${IMAGE}" "${CMAKE_CURRENT_BINARY_DIR}")
message(STATUS "accepted ${image}")
