# One interface target with the project's warning set and language level; every target of ours
# links it PRIVATE, so neither reaches the programs that use the installed library.
add_library(uflgen_warnings INTERFACE)
target_compile_features(uflgen_warnings INTERFACE cxx_std_20)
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

# The libraries in the export set take the same options without linking uflgen_warnings, which
# would otherwise be named in their exported link interface.
function(uflgen_use_build_options target)
    target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:uflgen_warnings,INTERFACE_COMPILE_OPTIONS>)
    target_compile_features(${target} PRIVATE cxx_std_20)
endfunction()
