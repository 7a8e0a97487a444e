# One interface target with the project's warning set and nothing else; every target of ours
# links it PRIVATE, so it never reaches the programs that use the installed library. The language
# level and the sanitizers are on uflgen_options (UflgenOptions.cmake).
#
# Warnings are errors only where UFLGEN_WARNINGS_AS_ERRORS is on: the developers' and CI presets
# turn it on; a packaging build, or a project that includes this one, must not fail because a newer
# compiler warns about something new.
option(UFLGEN_WARNINGS_AS_ERRORS "Treat compiler warnings as errors (the developers' and CI presets)" OFF)

add_library(uflgen_warnings INTERFACE)
if(MSVC)
    target_compile_options(uflgen_warnings INTERFACE /W4 $<$<BOOL:${UFLGEN_WARNINGS_AS_ERRORS}>:/WX>)
else()
    target_compile_options(uflgen_warnings INTERFACE
        -Wall
        -Wextra
        -Wpedantic
        -Wshadow            # a local hiding a member is how m_ mix-ups start
        -Wconversion        # the generator's arithmetic is exact only in its stated widths
        -Wold-style-cast
        -Wnon-virtual-dtor
        $<$<BOOL:${UFLGEN_WARNINGS_AS_ERRORS}>:-Werror>)
endif()
