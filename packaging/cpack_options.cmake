# Settings of single generators, read by cpack before it runs each one (CPACK_PROJECT_CONFIG_FILE).
if(CPACK_GENERATOR STREQUAL "DEB")
    # Every package's description starts with a summary of its own; CPack would put the project's
    # summary before it.
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
    set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_layout.cmake)
endif()
