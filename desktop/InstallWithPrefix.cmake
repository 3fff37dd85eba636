# Run by `cmake --install` for a file that names installed paths: writes
# TONECAST_PREFIXED_SOURCE into TONECAST_PREFIXED_DIR with the install's
# prefix in place of TONECAST_PREFIX_MARK, and lists it in
# install_manifest.txt as every installed file is. It goes straight into
# place rather than through the build folder, which may belong to another
# user than the install does (`sudo cmake --install`, then one for ~/.local).
if(IS_ABSOLUTE "${TONECAST_PREFIXED_DIR}")
  set(dir "$ENV{DESTDIR}${TONECAST_PREFIXED_DIR}")
else()
  set(dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TONECAST_PREFIXED_DIR}")
endif()
get_filename_component(name "${TONECAST_PREFIXED_SOURCE}" NAME)
file(READ "${TONECAST_PREFIXED_SOURCE}" text)
string(REPLACE "${TONECAST_PREFIX_MARK}" "${CMAKE_INSTALL_PREFIX}" text "${text}")
message(STATUS "Installing: ${dir}/${name}")
file(MAKE_DIRECTORY "${dir}")
file(WRITE "${dir}/${name}" "${text}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${dir}/${name}")
