# One static library per source folder; every .cpp below the folder belongs
# to it, so adding a file needs no edit here. Includes are rooted at src/.
#
# The test interface of a folder (its *Testing.cpp files: what tests and the
# driver use to provoke and observe the layer) is a library of its own,
# <name>_testing, so that the program cannot link it; tonecast_testing (made
# by tonecast_testing_library) gathers all of them.
function(tonecast_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  tonecast_split_testing(${name} sources)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  else()
    # A folder whose code has not been written yet still takes part.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# Takes the *Testing.cpp files out of the list named by sources_var and makes
# them the library <name>_testing, above <name>. Call before <name> exists.
function(tonecast_split_testing name sources_var)
  set(sources ${${sources_var}})
  set(testing ${sources})
  list(FILTER testing INCLUDE REGEX "Testing\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "Testing\\.cpp$")
  set(${sources_var} ${sources} PARENT_SCOPE)
  if(testing)
    add_library(${name}_testing STATIC ${testing})
    target_link_libraries(${name}_testing PUBLIC ${name})
    set_property(GLOBAL APPEND PROPERTY TONECAST_TESTING_LIBRARIES ${name}_testing)
  endif()
endfunction()

# Every test interface of the platform in one target: tests and the driver
# link it, the program never does. Call once every folder is added.
function(tonecast_testing_library)
  get_property(parts GLOBAL PROPERTY TONECAST_TESTING_LIBRARIES)
  add_library(tonecast_testing INTERFACE)
  target_link_libraries(tonecast_testing INTERFACE ${parts})
endfunction()
