# Installation under the usual layout (prefix/bin, prefix/share/cosmodrome,
# the manual page, desktop integration) and the Debian package (cpack -G DEB).

set(COSMO_APP_ID org.cosmodrome.Cosmodrome)
set(COSMO_MAINTAINER "Cosmodrome developers <maintainers@cosmodrome.org>" CACHE STRING
  "Maintainer of the Debian package and its changelog, \"Name <address>\"")
# Where the project lives on the web: the AppStream homepage and screenshots
# (the README's pictures under it) are written only when it is set.
set(COSMO_PROJECT_URL "" CACHE STRING "Project web address, e.g. https://example.org/cosmodrome")
find_program(GZIP gzip REQUIRED)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# The manual page and the bash completion are written by the program itself
# from its subcommands' descriptions, so they follow every new command and flag.
set(COSMO_MANPAGE ${CMAKE_BINARY_DIR}/cosmodrome.1)
set(COSMO_COMPLETION ${CMAKE_BINARY_DIR}/cosmodrome.bash)
file(GLOB COSMO_UNIVERSE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/universe/*.json)
foreach(doc manpage completion)
  if(doc STREQUAL manpage)
    set(out ${COSMO_MANPAGE})
    set(flags --manpage)
  else()
    set(out ${COSMO_COMPLETION})
    set(flags --completion bash)
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E env COSMO_DATA_DIR=${CMAKE_SOURCE_DIR}/data COSMO_NO_AUDIO=1
            ${CMAKE_COMMAND} -DOUT=${out} -P ${CMAKE_SOURCE_DIR}/cmake/RunToFile.cmake -- $<TARGET_FILE:cosmodrome> ${flags}
    DEPENDS cosmodrome ${CMAKE_SOURCE_DIR}/cmake/RunToFile.cmake ${COSMO_UNIVERSE_FILES}
    COMMENT "Writing ${out}" VERBATIM)
endforeach()
# Debian ships manual pages and changelogs compressed, without a name or a
# time stamp in the header (gzip -9n), so the package is reproducible.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
set(COSMO_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
set(COSMO_GZIPPED)
foreach(pair "${COSMO_MANPAGE}|cosmodrome.1.gz" "${CMAKE_BINARY_DIR}/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 in)
  list(GET pair 1 name)
  add_custom_command(OUTPUT ${COSMO_PACKAGE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -DOUT=${COSMO_PACKAGE_DIR}/${name} -P ${CMAKE_SOURCE_DIR}/cmake/RunToFile.cmake --
            ${GZIP} -9n -c ${in}
    DEPENDS ${in} ${CMAKE_SOURCE_DIR}/cmake/RunToFile.cmake VERBATIM)
  list(APPEND COSMO_GZIPPED ${COSMO_PACKAGE_DIR}/${name})
endforeach()
# The machine-readable copyright, with the data sources from SOURCES.md.
set(COSMO_COPYRIGHT ${COSMO_PACKAGE_DIR}/copyright)
add_custom_command(OUTPUT ${COSMO_COPYRIGHT}
  COMMAND ${CMAKE_COMMAND} -DOUT=${COSMO_COPYRIGHT} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DMAINTAINER=${COSMO_MAINTAINER}
          -DURL=${COSMO_PROJECT_URL} -P ${CMAKE_SOURCE_DIR}/cmake/Copyright.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/Copyright.cmake ${CMAKE_SOURCE_DIR}/data/universe/SOURCES.md
          ${CMAKE_SOURCE_DIR}/data/spacecraft/SOURCES.md VERBATIM)
# The icon at the usual sizes beside the SVG, drawn from it, for docks and
# menus that do not scale SVGs.
set(COSMO_ICON_SIZES 16 32 48 64 128 256 512)
set(COSMO_ICONS)
foreach(size ${COSMO_ICON_SIZES})
  set(png ${COSMO_PACKAGE_DIR}/icons/${size}x${size}/${COSMO_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${COSMO_PACKAGE_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_SOURCE_DIR}/packaging/${COSMO_APP_ID}.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${COSMO_APP_ID}.svg VERBATIM)
  list(APPEND COSMO_ICONS ${png})
endforeach()
# The window shows the 64-pixel icon; it is compiled in, so a program run
# from its build folder has it as well.
set(COSMO_WINDOW_ICON ${CMAKE_BINARY_DIR}/generated/WindowIcon.cpp)
add_custom_command(OUTPUT ${COSMO_WINDOW_ICON}
  COMMAND ${CMAKE_COMMAND} -DIN=${COSMO_PACKAGE_DIR}/icons/64x64/${COSMO_APP_ID}.png -DOUT=${COSMO_WINDOW_ICON}
          -DFUNCTION=windowIconPng -DHEADER=app/WindowIcon.h -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
  DEPENDS ${COSMO_PACKAGE_DIR}/icons/64x64/${COSMO_APP_ID}.png ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake VERBATIM)
target_sources(cosmo_app PRIVATE ${COSMO_WINDOW_ICON})
add_custom_target(cosmo_docs ALL DEPENDS ${COSMO_MANPAGE} ${COSMO_COMPLETION} ${COSMO_GZIPPED} ${COSMO_COPYRIGHT}
  ${COSMO_ICONS})

set(COSMO_SCREENSHOT_URL "" CACHE STRING
  "Folder of the README's pictures on the web (default: PROJECT_URL/docs/images)")
set(COSMO_METAINFO_WEB "")
if(COSMO_PROJECT_URL)
  string(REGEX REPLACE "/+$" "" url "${COSMO_PROJECT_URL}")
  set(pictures "${COSMO_SCREENSHOT_URL}")
  if(NOT pictures)
    set(pictures "${url}/docs/images")
  endif()
  set(COSMO_METAINFO_WEB "  <url type=\"homepage\">${url}</url>
  <screenshots>
    <screenshot type=\"default\">
      <caption>The universe view: the Earth with its information panel</caption>
      <image>${pictures}/universe-view.png</image>
    </screenshot>
    <screenshot>
      <caption>The mission design screen: Earth to Mars with the nuclear ferry</caption>
      <image>${pictures}/mission-design.png</image>
    </screenshot>
    <screenshot>
      <caption>A porkchop plot of the transfers from the Earth to Mars</caption>
      <image>${pictures}/porkchop-earth-mars.png</image>
    </screenshot>
  </screenshots>
")
endif()
configure_file(${CMAKE_SOURCE_DIR}/packaging/${COSMO_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${COSMO_APP_ID}.metainfo.xml @ONLY)

install(TARGETS cosmodrome RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The generators (scripts) stay in the sources; the notes on the data's
# sources go to the documentation, where the README's links find them.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/cosmodrome
  PATTERN "*.py" EXCLUDE PATTERN "*.sh" EXCLUDE PATTERN "__pycache__" EXCLUDE PATTERN "SOURCES.md" EXCLUDE)
set(COSMO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/cosmodrome)
foreach(folder universe spacecraft)
  install(FILES ${CMAKE_SOURCE_DIR}/data/${folder}/SOURCES.md DESTINATION ${COSMO_DOC_DIR}/data/${folder})
endforeach()
install(FILES ${COSMO_PACKAGE_DIR}/changelog.gz ${COSMO_COPYRIGHT} DESTINATION ${COSMO_DOC_DIR})
# The README keeps its links: docs/ sits beside it as in the sources.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${COSMO_DOC_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs DESTINATION ${COSMO_DOC_DIR})
install(FILES ${COSMO_PACKAGE_DIR}/cosmodrome.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${COSMO_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME cosmodrome)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${COSMO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${COSMO_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${COSMO_ICON_SIZES})
  install(FILES ${COSMO_PACKAGE_DIR}/icons/${size}x${size}/${COSMO_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/${COSMO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian package: the libraries the program links are found by dpkg-shlibdeps;
# what it opens at run time without linking is named here: the Chinese font
# (found through fontconfig), EGL and GL (libepoxy loads them when the first
# context is made). Any driver behind them will do; Mesa's, which also draw
# offscreen without a GPU, are recommended.
# The package installs under the prefix the program was built for, so the
# paths compiled into it and written in its manual page are the package's:
# build it with -DCMAKE_INSTALL_PREFIX=/usr (scripts/package.sh does).
set(CPACK_PACKAGE_NAME cosmodrome)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Cosmodrome")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time 3D astronomy and spaceflight simulator")
# The long description, wrapped at 72 columns (dpkg shows it as it stands).
set(CPACK_PACKAGE_DESCRIPTION "The Solar System and about twenty nearby star systems at true scale,
every body on its Kepler orbit for a simulated date that runs forwards
or backwards, and a camera that flies from just above a surface out to
intergalactic space. Interface texts are Chinese. The program also
renders offscreen, designs missions and prints the sky as numbers.")
set(CPACK_PACKAGE_CONTACT "${COSMO_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, fontconfig, libegl1, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl-mesa0, libgl1-mesa-dri, xdg-utils, bash-completion")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ffmpeg")
include(CPack)
