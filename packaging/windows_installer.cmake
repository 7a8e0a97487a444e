# The Windows installer (NSIS) and a zip of the same files: the window program and the
# command-line tool, a Start-menu entry and an uninstaller. Only the runtime component goes in.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_FILE_NAME uflgen-${PROJECT_VERSION}-win64)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};uflgen;runtime;/")
set(CPACK_MONOLITHIC_INSTALL ON)
unset(CPACK_COMPONENTS_ALL)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY uflgen)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY uflgen)
set(CPACK_NSIS_PACKAGE_NAME "UFLP Benchmarks Generator")
set(CPACK_NSIS_DISPLAY_NAME "UFLP Benchmarks Generator")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# A 64-bit installer, like the programs it holds: it needs no 32-bit layer (WOW64, or Wine's wine32).
# The uninstaller's clean-up (uninstall_cleanup.nsh) comes in by !include: CPack writes this value
# into its configuration unescaped, so it holds neither quotes nor backslashes.
set(VENDOR "${CPACK_PACKAGE_VENDOR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/uninstall_cleanup.nsh.in ${CMAKE_BINARY_DIR}/uninstall_cleanup.nsh @ONLY)
set(CPACK_NSIS_DEFINES "Target amd64-unicode\n!include '${CMAKE_BINARY_DIR}/uninstall_cleanup.nsh'")
# The window program's Start-menu entry, and its icon on the installer and in the installed programs.
if(TARGET uflgen)
    set(CPACK_PACKAGE_EXECUTABLES uflgen "UFLP Benchmarks Generator")
    set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\uflgen.exe")
    get_target_property(icon uflgen UFLGEN_ICON)
    set(CPACK_NSIS_MUI_ICON ${icon})
    set(CPACK_NSIS_MUI_UNIICON ${icon})
endif()
