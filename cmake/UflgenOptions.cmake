# One interface target with what every target of ours is built with besides its warnings: the
# language level, and the sanitizers or the fuzzing instrumentation where a build asks for them.
# Every target of ours links it PRIVATE, so other projects' targets and the installed package
# never see any of it.
add_library(uflgen_options INTERFACE)
target_compile_features(uflgen_options INTERFACE cxx_std_20)

# Sanitizers, chosen by UFLGEN_SANITIZE: a comma-separated list of the names below, or empty.
set(uflgen_known_sanitizers address undefined leak thread)
set(UFLGEN_SANITIZE "" CACHE STRING "Sanitizers for the project's targets: a comma-separated list of address, undefined, leak and thread, or empty for none")
option(UFLGEN_FUZZING "Instrument the project's targets for libFuzzer (clang)" OFF)

if(UFLGEN_SANITIZE)
    string(REPLACE "," ";" uflgen_sanitizers "${UFLGEN_SANITIZE}")
    list(JOIN uflgen_known_sanitizers ", " uflgen_known_text)
    foreach(sanitizer IN LISTS uflgen_sanitizers)
        if(NOT sanitizer IN_LIST uflgen_known_sanitizers)
            message(FATAL_ERROR "UFLGEN_SANITIZE is \"${UFLGEN_SANITIZE}\": \"${sanitizer}\" is not a sanitizer this "
                "project knows. Give a comma-separated list of ${uflgen_known_text}, without blanks, or leave it empty.")
        endif()
    endforeach()
    if("thread" IN_LIST uflgen_sanitizers AND ("address" IN_LIST uflgen_sanitizers OR "leak" IN_LIST uflgen_sanitizers))
        message(FATAL_ERROR "UFLGEN_SANITIZE is \"${UFLGEN_SANITIZE}\": the thread sanitizer cannot be combined with "
            "address or leak; build them separately (the asan and tsan presets).")
    endif()

    target_compile_options(uflgen_options INTERFACE -fsanitize=${UFLGEN_SANITIZE} -fno-omit-frame-pointer)
    target_link_options(uflgen_options INTERFACE -fsanitize=${UFLGEN_SANITIZE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # GCC 12's flow analysis sees the sanitizers' checks as paths on which std::regex and
        # std::function members are unset; the plain builds keep the warning.
        target_compile_options(uflgen_options INTERFACE -Wno-maybe-uninitialized)
    endif()
    if("undefined" IN_LIST uflgen_sanitizers)
        # A report ends the test at once instead of scrolling past in a passing run.
        target_compile_options(uflgen_options INTERFACE -fno-sanitize-recover=all)
    endif()
endif()
if(UFLGEN_FUZZING)
    target_compile_options(uflgen_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# The libraries in the export set take the same options without linking uflgen_warnings or
# uflgen_options, which would otherwise be named in their exported link interface.
function(uflgen_use_build_options target)
    target_compile_options(${target} PRIVATE
        $<TARGET_PROPERTY:uflgen_warnings,INTERFACE_COMPILE_OPTIONS>
        $<TARGET_PROPERTY:uflgen_options,INTERFACE_COMPILE_OPTIONS>)
    target_compile_features(${target} PRIVATE cxx_std_20)
endfunction()
