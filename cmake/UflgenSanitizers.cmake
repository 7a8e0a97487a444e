# Sanitizers for this project's own targets, chosen by UFLGEN_SANITIZE (for example
# "address,undefined" or "thread"). They travel on uflgen_warnings, which every target of ours
# links PRIVATE, so other projects' targets and the installed package never see them.
set(UFLGEN_SANITIZE "" CACHE STRING "Sanitizers for the project's targets (-fsanitize= list), empty for none")
option(UFLGEN_FUZZING "Instrument the project's targets for libFuzzer (clang)" OFF)

if(UFLGEN_SANITIZE)
    target_compile_options(uflgen_warnings INTERFACE -fsanitize=${UFLGEN_SANITIZE} -fno-omit-frame-pointer)
    target_link_options(uflgen_warnings INTERFACE -fsanitize=${UFLGEN_SANITIZE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # GCC 12's flow analysis sees the sanitizers' checks as paths on which std::regex and
        # std::function members are unset; the plain builds keep the warning.
        target_compile_options(uflgen_warnings INTERFACE -Wno-maybe-uninitialized)
    endif()
    if(UFLGEN_SANITIZE MATCHES "undefined")
        # A report ends the test at once instead of scrolling past in a passing run.
        target_compile_options(uflgen_warnings INTERFACE -fno-sanitize-recover=all)
    endif()
endif()
if(UFLGEN_FUZZING)
    target_compile_options(uflgen_warnings INTERFACE -fsanitize=fuzzer-no-link)
endif()
