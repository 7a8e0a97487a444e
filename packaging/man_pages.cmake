# Makes the manual pages of the command-line tool from the help it prints: uflgen-cli(1) from
# `uflgen-cli --help`, and uflgen-cli-NAME(1) from `uflgen-cli NAME --help` for every subcommand that
# help lists (`man uflgen-cli solve` opens uflgen-cli-solve(1)). The pages are written gzipped, as
# Debian installs them, into OUT_DIR.
# Usage: cmake -DTOOL=... -DHELP2MAN=... -DVERSION=... -DOUT_DIR=... -P man_pages.cmake
foreach(variable TOOL HELP2MAN VERSION OUT_DIR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "man_pages.cmake needs -D${variable}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR}/wrappers)
execute_process(COMMAND ${TOOL} --help OUTPUT_VARIABLE help COMMAND_ERROR_IS_FATAL ANY)

# The subcommands: "  NAME   Description" lines from "Subcommands:" to the next empty line.
set(subcommands)
string(REGEX MATCH "\nSubcommands:\n([^\n]+\n)+" block "${help}")
string(REGEX MATCHALL "\n  [a-z][a-z0-9-]* +[^\n]+" lines "${block}")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\n  ([a-z][a-z0-9-]*) +([^\n]+)$" "\\1" name "${line}")
    string(REGEX REPLACE "^\n  ([a-z][a-z0-9-]*) +([^\n]+)$" "\\2" summary "${line}")
    # "Prove each code's optimum ... (see solve --help)" -> "prove each code's optimum ..."
    string(REGEX REPLACE " *\\(see [^)]*--help\\)$" "" summary "${summary}")
    string(SUBSTRING "${summary}" 0 1 first)
    string(SUBSTRING "${summary}" 1 -1 rest)
    string(TOLOWER "${first}" first)
    list(APPEND subcommands ${name})
    set(summary_${name} "${first}${rest}")
endforeach()

function(make_page program name include_text)
    set(include ${OUT_DIR}/${name}.h2m)
    file(WRITE ${include} "${include_text}")
    execute_process(
        COMMAND ${HELP2MAN} --no-info --section=1 --version-string=${VERSION} "--name=${summary_${name}}"
            --include=${include} --output=${OUT_DIR}/${name}.1 ${program}
        COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND gzip -9nf ${OUT_DIR}/${name}.1 COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${include})
endfunction()

set(summary_uflgen-cli "generate Uncapacitated Facility Location Problem benchmark instances")
set(see_also)
foreach(name IN LISTS subcommands)
    list(APPEND see_also ".BR uflgen\\-cli\\-${name} (1)")
endforeach()
list(APPEND see_also ".BR uflgen (1)")
list(JOIN see_also ",\n" see_also)
make_page(${TOOL} uflgen-cli "[SEE ALSO]\n${see_also}\n")

foreach(name IN LISTS subcommands)
    # help2man names the page after the program it runs: a wrapper of that name runs the subcommand.
    set(wrapper ${OUT_DIR}/wrappers/uflgen-cli-${name})
    file(WRITE ${wrapper} "#!/bin/sh\nexec '${TOOL}' ${name} \"$@\"\n")
    file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(summary_uflgen-cli-${name} "${summary_${name}}")
    make_page(${wrapper} uflgen-cli-${name} "[SEE ALSO]\n.BR uflgen\\-cli (1)\n")
endforeach()
file(REMOVE_RECURSE ${OUT_DIR}/wrappers)
