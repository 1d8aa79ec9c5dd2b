# cmake -DOUT=copyright -DSOURCE_DIR=... -DMAINTAINER=... -DURL=... -P Copyright.cmake
# Writes the package's machine-readable copyright file (DEP-5). The program
# and its data files are the project's own; the published values and maps
# they are made from are listed, as the data folders' SOURCES.md files give
# them, so the package names every source without a second copy to keep up.
set(text "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: cosmodrome
Upstream-Contact: ${MAINTAINER}
")
if(URL)
  string(APPEND text "Source: ${URL}\n")
endif()
string(APPEND text "
Files: *
Copyright: 2026-2027 The Cosmodrome developers
License: Cosmodrome
Comment: The program, its scenes, the generated universe and spacecraft tables,
 the planet maps and the screens' pictures are the project's own work.
")

# One Files paragraph per data folder with a SOURCES.md: the lines of its
# sections that name sources, as the comment.
foreach(folder universe spacecraft)
  file(STRINGS "${SOURCE_DIR}/data/${folder}/SOURCES.md" lines ENCODING UTF-8)
  set(keep OFF)
  set(comment "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ")
      string(TOLOWER "${line}" heading)
      if(heading MATCHES "sources")
        set(keep ON)
      else()
        set(keep OFF)
      endif()
      continue()
    endif()
    # Separator rows, table headings and the note on the reference file are left out.
    if(NOT keep OR line MATCHES "^\\|[-|]+\\|$" OR line MATCHES "^\\| Table" OR line MATCHES "^Values come from")
      continue()
    endif()
    # Table rows become "first cell: second cell"; list items lose their dash.
    string(REGEX REPLACE "^\\| (.*) \\| (.*) \\|$" "\\1: \\2" line "${line}")
    string(REGEX REPLACE "^- " "" line "${line}")
    string(REPLACE "`" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    string(APPEND comment " ${line}\n")
  endforeach()
  string(APPEND text "
Files: data/${folder}/*
Copyright: 2026-2027 The Cosmodrome developers
License: Cosmodrome
Comment: Values from published sources (data/${folder}/SOURCES.md):
${comment}")
endforeach()

# The Earth's map is drawn from the GSHHG shorelines.
string(APPEND text "
Files: data/textures/earth.png data/textures/earthcld.png
Copyright: 2026-2027 The Cosmodrome developers
 1996-2017 Paul Wessel and Walter H. F. Smith (GSHHG shorelines)
License: LGPL-3+
Comment: The land mask comes from the GSHHG shoreline database through GMT's
 grdlandmask; colours and noise are the project's own.

License: Cosmodrome
 Copyright the Cosmodrome developers. All rights reserved: the project has
 not published a licence, and its metadata names it proprietary.

License: LGPL-3+
 This library is free software; you can redistribute it and/or modify it
 under the terms of the GNU Lesser General Public License as published by the
 Free Software Foundation; either version 3 of the License, or (at your
 option) any later version.
 .
 On Debian systems, the complete text of the GNU Lesser General Public
 License version 3 can be found in /usr/share/common-licenses/LGPL-3.
")
file(WRITE "${OUT}.tmp" "${text}")
file(RENAME "${OUT}.tmp" "${OUT}")
