# One interface target with the project's warning set; every target of ours links it PRIVATE.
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
