# The library's parts as CMake targets, one shared library per part, lowest
# first, each compiled file by file from the sources ACLiC's unity build
# (macros/DrawList.C, macros/CompareRuns.C) includes.
#
# A part sees only itself and the parts below it: its sources are compiled
# from a tree of links under build/layers/<part>/ that holds the files of
# those parts and no others. The sources include each other by relative
# paths ("../../common/inc/FileWriter.h"), which the compiler resolves in that
# tree, so an include of a higher part is a build error ("No such file"); and
# each library is linked with --no-undefined against the parts below it only,
# so a call into a higher part is a link error.

set(DRAWLIST_WARNINGS -Wall -Wextra -Werror)

# ROOT's libraries the parts use.
add_library(drawlist_root INTERFACE)
target_link_libraries(drawlist_root INTERFACE ROOT::Core ROOT::RIO ROOT::Net ROOT::Hist ROOT::Graf ROOT::Graf3d
                      ROOT::Gpad ROOT::Postscript ROOT::MathCore ROOT::Matrix ROOT::Tree)
# The ROOT wheel keeps the libraries its own need (libpng, ...) in root.libs,
# which they find at run time through ROOT's; the linker is told where.
get_filename_component(DRAWLIST_ROOT_WHEEL_LIBS ${ROOT_LIBRARY_DIR}/../../root.libs ABSOLUTE)
if(IS_DIRECTORY ${DRAWLIST_ROOT_WHEEL_LIBS})
  target_link_options(drawlist_root INTERFACE -Wl,-rpath-link,${DRAWLIST_ROOT_WHEEL_LIBS})
endif()

set(DRAWLIST_LAYER_FOLDERS "")
set(DRAWLIST_LOWER_PART "")

# drawlist_part(NAME FOLDER [SOURCES file...] [DEFINITIONS def...] [LIBRARIES lib...])
# The part in FOLDER (relative to the tree) as the library drawlist_NAME, from
# FOLDER/src/*.cxx and the further SOURCES (relative to the tree), on top of
# the parts declared before it and the outside LIBRARIES it needs.
function(drawlist_part name folder)
  cmake_parse_arguments(P "" "" "SOURCES;DEFINITIONS;LIBRARIES" ${ARGN})
  list(APPEND DRAWLIST_LAYER_FOLDERS ${folder})
  set(DRAWLIST_LAYER_FOLDERS ${DRAWLIST_LAYER_FOLDERS} PARENT_SCOPE)
  set(layer ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${layer})
  foreach(f ${DRAWLIST_LAYER_FOLDERS})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
         ${CMAKE_SOURCE_DIR}/${f}/*.h ${CMAKE_SOURCE_DIR}/${f}/*.cxx ${CMAKE_SOURCE_DIR}/${f}/*.C)
    foreach(file ${files})
      get_filename_component(dir ${layer}/${file} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${file} ${layer}/${file} SYMBOLIC)
    endforeach()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder}/src/*.cxx)
  list(APPEND sources ${P_SOURCES})
  list(TRANSFORM sources PREPEND ${layer}/)
  add_library(drawlist_${name} SHARED ${sources})
  target_compile_options(drawlist_${name} PRIVATE ${DRAWLIST_WARNINGS})
  target_compile_definitions(drawlist_${name} PRIVATE ${P_DEFINITIONS})
  target_link_options(drawlist_${name} PRIVATE -Wl,--no-undefined)
  target_link_libraries(drawlist_${name} PUBLIC drawlist_root ${DRAWLIST_LOWER_PART} ${P_LIBRARIES})
  set(DRAWLIST_LOWER_PART drawlist_${name} PARENT_SCOPE)

  # Its unit tests (FOLDER/test/*.cxx, GoogleTest), compiled from the same
  # layer: they too see only this part and the ones below it.
  file(GLOB tests CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder}/test/*.cxx)
  if(tests)
    list(TRANSFORM tests PREPEND ${layer}/)
    add_executable(drawlist_${name}_tests ${tests})
    target_compile_options(drawlist_${name}_tests PRIVATE ${DRAWLIST_WARNINGS})
    target_link_libraries(drawlist_${name}_tests PRIVATE drawlist_${name} GTest::gtest_main)
    set(work ${CMAKE_BINARY_DIR}/work/unit_${name})
    file(MAKE_DIRECTORY ${work})
    add_test(NAME unit_${name} COMMAND drawlist_${name}_tests WORKING_DIRECTORY ${work})
    set_tests_properties(unit_${name} PROPERTIES TIMEOUT 300)
    set_property(GLOBAL APPEND PROPERTY DRAWLIST_UNIT_TESTS unit_${name})
  endif()
endfunction()
