# Run by cpack on the staged files before it makes the Debian packages (CPACK_PRE_BUILD_SCRIPTS).
# Debian installs the Python modules of its python3 in /usr/lib/python3/dist-packages, whatever the
# version; an installation from source keeps lib/python3.X/dist-packages, which every prefix's
# interpreter searches (/usr/local included).
file(GLOB versioned LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/python/usr/lib/python3.*/dist-packages")
foreach(folder IN LISTS versioned)
    get_filename_component(version_dir ${folder} DIRECTORY)
    get_filename_component(lib ${version_dir} DIRECTORY)
    file(MAKE_DIRECTORY ${lib}/python3)
    file(RENAME ${folder} ${lib}/python3/dist-packages)
    file(GLOB left ${version_dir}/*)
    if(NOT left)
        file(REMOVE_RECURSE ${version_dir})
    endif()
endforeach()
