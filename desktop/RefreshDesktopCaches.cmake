# Run by `cmake --install` after the files are in place: the MIME database
# learns the RMI type, the menu its entry and the icon theme its icons.
# Skipped for a staged install (DESTDIR), where the package's triggers do it;
# a missing tool or a failure only costs the desktop's notice until its next
# refresh, so neither stops the install.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()

function(tonecast_refresh tool)
  find_program(tool_path ${tool} NO_CACHE)
  if(NOT tool_path)
    return()
  endif()
  execute_process(COMMAND ${tool_path} ${ARGN} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    message(STATUS "${tool} did not finish (${result}); the desktop sees the new files at its next refresh")
  endif()
endfunction()

tonecast_refresh(update-mime-database "${TONECAST_DATA_DIR}/mime")
tonecast_refresh(update-desktop-database -q "${TONECAST_DATA_DIR}/applications")
# An icon cache is only brought up to date, never made: a cache that nobody
# else refreshes would hide the icons installed there after it.
if(EXISTS "${TONECAST_DATA_DIR}/icons/hicolor/icon-theme.cache")
  tonecast_refresh(gtk-update-icon-cache -q -t -f "${TONECAST_DATA_DIR}/icons/hicolor")
endif()
