# The program's icon in the sizes desktops and the window want, rendered from our SVG at build time.
# UFLGEN_ICON_PNGS lists the files (empty without rsvg-convert); the target uflgen_icons makes them.
# The window embeds them, the packages install them.
find_program(RSVG_CONVERT rsvg-convert)
set(UFLGEN_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/uflgen.svg)
set(UFLGEN_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(UFLGEN_ICON_PNGS)
if(RSVG_CONVERT)
    foreach(size 16 24 32 48 64 128 256)
        set(png ${UFLGEN_ICON_DIR}/${size}/org.uflgen.Uflgen.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${UFLGEN_ICON_DIR}/${size}
            COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${UFLGEN_ICON_SVG}
            DEPENDS ${UFLGEN_ICON_SVG} VERBATIM)
        list(APPEND UFLGEN_ICON_PNGS ${png})
    endforeach()
endif()
add_custom_target(uflgen_icons DEPENDS ${UFLGEN_ICON_PNGS})
