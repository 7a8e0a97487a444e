# Smoke test of uflgen-cli as the target system runs it: help, version, one instance whose bytes
# are fixed for good, and one refused code. Used natively and under Wine.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(run ${EMULATOR} "${PROGRAM}")

execute_process(COMMAND ${run} --help RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_QUIET)
if(NOT status EQUAL 0 OR NOT out MATCHES "--format")
    message(FATAL_ERROR "--help: status ${status}\n${out}")
endif()

execute_process(COMMAND ${run} --version RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_QUIET)
if(NOT status EQUAL 0 OR NOT out MATCHES "^uflgen-cli [0-9]+\\.[0-9]+\\.[0-9]+")
    message(FATAL_ERROR "--version: status ${status}\n${out}")
endif()

execute_process(COMMAND ${run} -q -o "${WORK_DIR}/332.txt" 332 RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "332: status ${status}\n${err}")
endif()
file(SIZE "${WORK_DIR}/332.txt" size)
file(SHA256 "${WORK_DIR}/332.txt" digest)
# The instance of code 332 in the window's file format, the same bytes on every system.
set(expected_digest "8c617614cc40eac2fdc8859a2e325bdd6e607cc4f08f43d8a4e37cc53fc1cf61")
if(NOT size EQUAL 16064 OR NOT digest STREQUAL "${expected_digest}")
    message(FATAL_ERROR "332.txt: ${size} bytes, sha256 ${digest}")
endif()

execute_process(COMMAND ${run} -o "${WORK_DIR}/bad.txt" "33 2" RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "'33 2' is not a valid integer value\\.")
    message(FATAL_ERROR "refused code: status ${status}\n${err}")
endif()
if(EXISTS "${WORK_DIR}/bad.txt")
    message(FATAL_ERROR "a refused code must write nothing")
endif()
message(STATUS "uflgen-cli smoke test passed")
