# `cmake --build <dir> --target format` rewrites every C++ file of ours with clang-format, over the
# same list of files that the test suite's format check reads (scripts/format.sh).
find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
if(CLANG_FORMAT)
    add_custom_target(format
        COMMAND ${CMAKE_COMMAND} -E env CLANG_FORMAT=${CLANG_FORMAT} ${PROJECT_SOURCE_DIR}/scripts/format.sh
        VERBATIM)
endif()
