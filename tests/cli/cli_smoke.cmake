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

# The worked example of a family: 7 facilities, 5 clients, 3 links each at costs 0..9, code 332.
execute_process(COMMAND ${run} -q --facilities 7 --clients 5 --links 3 --costs 0..9 -o "${WORK_DIR}/family.txt" 332
    RESULT_VARIABLE status ERROR_VARIABLE err)
file(WRITE "${WORK_DIR}/family-expected.txt" "    i    j  g[ij]  -  Facility,  Client, Transportation cost\r\n    5    1   7\r\n    6    1   2\r\n    7    1   8\r\n    4    2   3\r\n    6    2   8\r\n    7    2   2\r\n    2    3   7\r\n    3    3   7\r\n    4    3   2\r\n    1    4   7\r\n    2    4   8\r\n    3    4   4\r\n    3    5   0\r\n    5    5   5\r\n    7    5   4\r\n\r\n")
# Compared by digest: file(READ) gives the text without its CRs.
file(SHA256 "${WORK_DIR}/family.txt" family)
file(SHA256 "${WORK_DIR}/family-expected.txt" expected_family)
if(NOT status EQUAL 0 OR NOT family STREQUAL expected_family)
    message(FATAL_ERROR "family: status ${status}\n${err}")
endif()

execute_process(COMMAND ${run} -o "${WORK_DIR}/bad.txt" "33 2" RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "'33 2' is not a valid integer value\\.")
    message(FATAL_ERROR "refused code: status ${status}\n${err}")
endif()
if(EXISTS "${WORK_DIR}/bad.txt")
    message(FATAL_ERROR "a refused code must write nothing")
endif()
# One file per code, and nothing else left in the folder: no temporary file, no folder of them.
execute_process(COMMAND ${run} -q -d "${WORK_DIR}/inst" -- -1..1 RESULT_VARIABLE status ERROR_VARIABLE err)
file(GLOB left RELATIVE "${WORK_DIR}/inst" LIST_DIRECTORIES true "${WORK_DIR}/inst/*" "${WORK_DIR}/inst/.*")
list(SORT left)
if(NOT status EQUAL 0 OR NOT left STREQUAL "-1.txt;0.txt;1.txt")
    message(FATAL_ERROR "-d: status ${status}, left: ${left}\n${err}")
endif()
file(SHA256 "${WORK_DIR}/inst/1.txt" one)
execute_process(COMMAND ${run} -q -o "${WORK_DIR}/1.txt" 1 RESULT_VARIABLE status)
file(SHA256 "${WORK_DIR}/1.txt" expected_one)
if(NOT one STREQUAL expected_one)
    message(FATAL_ERROR "-d: 1.txt differs from the stream's instance of code 1")
endif()
message(STATUS "uflgen-cli smoke test passed")
