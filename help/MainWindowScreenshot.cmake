# cmake -DDRIVER=... -DSCRIPT=... -DHOME_DIR=... -DOUTPUTS="a.png;b.png" -P MainWindowScreenshot.cmake
#
# Takes the picture of the main window that the help shows: the driver runs
# the program without a display, in a home folder of its own whose settings
# name a plain output folder, so that no path of the build machine shows.
file(REMOVE_RECURSE "${HOME_DIR}")
file(MAKE_DIRECTORY "${HOME_DIR}/.config/Quillmoor")
file(WRITE "${HOME_DIR}/.config/Quillmoor/tonecast.ini" "[Option]\nlast_output_folder=/home/you/Music/\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
          HOME=${HOME_DIR} XDG_CONFIG_HOME=${HOME_DIR}/.config XDG_STATE_HOME=${HOME_DIR}/.local/state
          XDG_CACHE_HOME=${HOME_DIR}/.cache TONECAST_DISPLAY=headless TONECAST_AUDIO=virtual
          ASAN_OPTIONS=detect_leaks=0
          ${DRIVER} ${SCRIPT}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS "${HOME_DIR}/main-window.png")
  message(FATAL_ERROR "The driver did not take the help's picture of the window (${result}):\n${output}")
endif()
foreach(out IN LISTS OUTPUTS)
  file(COPY_FILE "${HOME_DIR}/main-window.png" "${out}")
endforeach()
