# Writes the desktop entries of data/applications into <dir>/applications and
# their icons into <dir>/icons/hicolor/scalable/apps, with Exec naming the
# program in <bin> and Icon naming the installed icon file, so that a menu
# starts the programs of a prefix that is not on the PATH.
#
# At install time (install(CODE) sets the variables) or by hand:
#   cmake -DSOURCE_DIR=<repo> -DBIN_DIR=<prefix>/bin -DSHARE_DIR=<prefix>/share -P cmake/DesktopEntries.cmake
foreach(required SOURCE_DIR BIN_DIR SHARE_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "DesktopEntries.cmake: ${required} is not set")
  endif()
endforeach()
set(destination "$ENV{DESTDIR}${SHARE_DIR}")
set(icon_dir "${SHARE_DIR}/icons/hicolor/scalable/apps")
file(MAKE_DIRECTORY "${destination}/applications" "$ENV{DESTDIR}${icon_dir}")
file(GLOB icons "${SOURCE_DIR}/data/icons/*.svg")
foreach(icon IN LISTS icons)
  file(COPY "${icon}" DESTINATION "$ENV{DESTDIR}${icon_dir}")
endforeach()
file(GLOB entries "${SOURCE_DIR}/data/applications/*.desktop")
foreach(entry IN LISTS entries)
  file(STRINGS "${entry}" lines)
  set(text "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^Exec=([^ ]+)(.*)$")
      # A quoted program path: the prefix may hold blanks.
      set(line "Exec=\"${BIN_DIR}/${CMAKE_MATCH_1}\"${CMAKE_MATCH_2}")
    elseif(line MATCHES "^Icon=(.+)$")
      set(icon_name "${CMAKE_MATCH_1}")
      if(EXISTS "${SOURCE_DIR}/data/icons/${icon_name}.svg")
        set(line "Icon=${icon_dir}/${icon_name}.svg")
      endif()
    endif()
    string(APPEND text "${line}\n")
  endforeach()
  get_filename_component(name "${entry}" NAME)
  file(WRITE "${destination}/applications/${name}" "${text}")
  message(STATUS "Installing: ${destination}/applications/${name}")
endforeach()
