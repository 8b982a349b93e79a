# `cmake --install`: the program where a desktop program's files go. The
# executable in bin/, its library (and the content tool) in lib/lumenverse/,
# the desktop entry, icons and AppStream metainfo in share/, and the default
# modules in share/lumenverse/content, which the program copies into a new
# user's module folder at its first start.
include(GNUInstallDirs)
set(LUMENVERSE_APP_ID org.lumenverse.Lumenverse)
set(LUMENVERSE_PKG_LIBDIR lib/lumenverse)

install(TARGETS Lumenverse RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS App LIBRARY DESTINATION ${LUMENVERSE_PKG_LIBDIR})
install(TARGETS lumenverse-content RUNTIME DESTINATION ${LUMENVERSE_PKG_LIBDIR})

set(desktop ${CMAKE_SOURCE_DIR}/assets/desktop)
install(FILES ${desktop}/${LUMENVERSE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop}/${LUMENVERSE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop}/lumenverse.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${LUMENVERSE_APP_ID}.svg)
foreach(size ${LUMENVERSE_ICON_SIZES})
  install(FILES ${LUMENVERSE_ICON_DIR}/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${LUMENVERSE_APP_ID}.png)
endforeach()

# The default modules are built from Debian's SWORD packages (cached in the
# build tree) when they are installed; -DLUMENVERSE_INSTALL_CONTENT=OFF leaves them out.
option(LUMENVERSE_INSTALL_CONTENT "Install the default modules" ON)
if(LUMENVERSE_INSTALL_CONTENT)
  install(CODE "
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env BUILD_DIR=${CMAKE_BINARY_DIR}
              ${CMAKE_SOURCE_DIR}/scripts/build-content ${CMAKE_BINARY_DIR}/content
      RESULT_VARIABLE built)
    if(NOT built EQUAL 0)
      message(FATAL_ERROR \"The default modules could not be built.\")
    endif()
    file(GLOB modules LIST_DIRECTORIES false ${CMAKE_BINARY_DIR}/content/*)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/lumenverse/content\"
         TYPE FILE FILES \${modules})
  ")
endif()
