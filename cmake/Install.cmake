# Installation under the usual layout (prefix/bin, prefix/share/cosmodrome,
# the manual page, desktop integration) and the Debian package (cpack -G DEB).

set(COSMO_APP_ID org.cosmodrome.Cosmodrome)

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
add_custom_target(cosmo_docs ALL DEPENDS ${COSMO_MANPAGE} ${COSMO_COMPLETION})

configure_file(${CMAKE_SOURCE_DIR}/packaging/${COSMO_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${COSMO_APP_ID}.metainfo.xml @ONLY)

install(TARGETS cosmodrome RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/cosmodrome
  PATTERN "*.py" EXCLUDE PATTERN "__pycache__" EXCLUDE)
set(COSMO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/cosmodrome)
# The README keeps its links: docs/ sits beside it as in the sources.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${COSMO_DOC_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs DESTINATION ${COSMO_DOC_DIR})
install(FILES ${COSMO_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${COSMO_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME cosmodrome)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${COSMO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${COSMO_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/${COSMO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian package: the libraries the program links are found by dpkg-shlibdeps;
# what it opens at run time without linking is named here: the Chinese font,
# EGL and GL (libepoxy loads them when the first context is made) and the Mesa
# drivers behind them, for offscreen as well as windowed drawing.
set(CPACK_PACKAGE_NAME cosmodrome)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Cosmodrome")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time 3D astronomy and spaceflight simulator")
set(CPACK_PACKAGE_DESCRIPTION
  "The Solar System and about twenty nearby star systems at true scale, every body on its Kepler orbit for a \
simulated date that runs forwards or backwards, and a camera that flies from just above a surface out to \
intergalactic space. Interface texts are Chinese. Also renders offscreen and prints the sky as numbers.")
set(CPACK_PACKAGE_CONTACT "Cosmodrome maintainers <cosmodrome@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, libegl1, libgl1, libegl-mesa0, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, bash-completion")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ffmpeg")
include(CPack)
