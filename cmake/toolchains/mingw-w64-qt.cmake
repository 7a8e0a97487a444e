# Cross-compiles for 64-bit Windows against the static Qt that scripts/build-qt-windows.sh builds:
# Qt's own toolchain file, chained to mingw-w64.cmake, finds that Qt and Debian's host tools.
# UFLGEN_WINDOWS_QT (cache or environment) names another Qt for Windows.
if(NOT UFLGEN_WINDOWS_QT AND DEFINED ENV{UFLGEN_WINDOWS_QT})
    set(UFLGEN_WINDOWS_QT "$ENV{UFLGEN_WINDOWS_QT}")
endif()
if(NOT UFLGEN_WINDOWS_QT)
    execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../../scripts/build-qt-windows.sh" --prefix
        OUTPUT_VARIABLE UFLGEN_WINDOWS_QT OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
# try_compile projects read this file again; they take the folder from here.
set(ENV{UFLGEN_WINDOWS_QT} "${UFLGEN_WINDOWS_QT}")

set(qt_toolchain "${UFLGEN_WINDOWS_QT}/lib/cmake/Qt6/qt.toolchain.cmake")
if(NOT EXISTS "${qt_toolchain}")
    message(FATAL_ERROR "No Qt for Windows in ${UFLGEN_WINDOWS_QT}: run scripts/build-qt-windows.sh first")
endif()
set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
include("${qt_toolchain}")
