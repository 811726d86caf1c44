# Layering the compiler enforces. Each library sees its own headers and the public
# headers of what it links, nothing else: the source root is on no include path.
#
# A library's headers are reached under their source-relative spelling
# ("kit/kit.h", "platform/files/files.h") through a directory in the build tree that
# holds a symbolic link per header (build/layers/<target>/public/kit/kit.h -> the
# source file). The links are made when CMake configures; a header added to the
# folder later is picked up on the next build (the folder's header list is a glob
# that CMake checks at every build).
#
#   sorvata_library(name SOURCES ...
#                   [HEADERS ...]           public headers, when the folder holds more
#                                           than one library (those come first in it)
#                   [PRIVATE_HEADERS ...]   seen by the library's sources and its tests only
#                   [PUBLIC_DEPS ...]       what its public headers include
#                   [PRIVATE_DEPS ...])     what only its sources include
#
# Without HEADERS a library's public headers are every *.h of its folder that is
# neither private nor named by an earlier library of the folder, so a new header is
# public by default.
#
#   sorvata_internals(target lib ...)   lets a test see the private headers of lib and
#                                       what they build on.
#   sorvata_test_helpers(target)        lets a target see the tests' shared headers
#                                       (every <folder>/tests/*.h), as tests do.

set(SORVATA_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)

# Links the given headers of the source folder `folder` (paths relative to it) into
# `dir` under their source-relative paths.
function(_sorvata_link_headers dir folder)
  file(MAKE_DIRECTORY ${dir})
  foreach(h ${ARGN})
    set(link ${dir}/${folder}/${h})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder}/${h} ${link} SYMBOLIC)
  endforeach()
endfunction()

function(sorvata_library name)
  cmake_parse_arguments(L "" "" "SOURCES;HEADERS;PRIVATE_HEADERS;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(L_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "sorvata_library(${name}): unknown arguments ${L_UNPARSED_ARGUMENTS}")
  endif()
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})

  get_directory_property(claimed SORVATA_CLAIMED_HEADERS)
  foreach(h ${L_HEADERS} ${L_PRIVATE_HEADERS})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${h})
      message(FATAL_ERROR "sorvata_library(${name}): ${folder}/${h} does not exist")
    endif()
    if(h IN_LIST claimed)
      message(FATAL_ERROR "sorvata_library(${name}): ${folder}/${h} belongs to another library of ${folder}")
    endif()
  endforeach()
  if(L_HEADERS)
    set(public ${L_HEADERS})
  else()
    file(GLOB public CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(h ${claimed} ${L_PRIVATE_HEADERS})
      list(REMOVE_ITEM public ${h})
    endforeach()
  endif()
  set_property(DIRECTORY APPEND PROPERTY SORVATA_CLAIMED_HEADERS ${public} ${L_PRIVATE_HEADERS})

  # Made afresh at every configure, so a header that left the list leaves the layer.
  set(layer ${SORVATA_LAYERS_DIR}/${name})
  file(REMOVE_RECURSE ${layer})
  _sorvata_link_headers(${layer}/public ${folder} ${public})
  _sorvata_link_headers(${layer}/private ${folder} ${L_PRIVATE_HEADERS})

  add_library(${name} ${L_SOURCES})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${layer}/public> PRIVATE ${layer}/private)
  if(L_PUBLIC_DEPS)
    target_link_libraries(${name} PUBLIC ${L_PUBLIC_DEPS})
  endif()
  if(L_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${L_PRIVATE_DEPS})
  endif()
  set_target_properties(${name} PROPERTIES SORVATA_PRIVATE_DEPS "${L_PRIVATE_DEPS}")
endfunction()

# A library's inside: its private headers and what they build on.
function(sorvata_internals target)
  foreach(lib ${ARGN})
    get_target_property(deps ${lib} SORVATA_PRIVATE_DEPS)
    if(NOT deps)
      set(deps "")
    endif()
    target_include_directories(${target} PRIVATE ${SORVATA_LAYERS_DIR}/${lib}/private)
    target_link_libraries(${target} PRIVATE ${lib} ${deps})
  endforeach()
endfunction()

# The tests' shared headers: the tests/*.h of the given folders, under their
# source-relative paths, for sorvata_test_helpers.
function(sorvata_make_test_helpers)
  set(dir ${SORVATA_LAYERS_DIR}/test_helpers)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  foreach(folder ${ARGN})
    file(GLOB helpers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/${folder} ${CMAKE_SOURCE_DIR}/${folder}/tests/*.h)
    _sorvata_link_headers(${dir} ${folder} ${helpers})
  endforeach()
endfunction()

function(sorvata_test_helpers target)
  target_include_directories(${target} PRIVATE ${SORVATA_LAYERS_DIR}/test_helpers)
endfunction()

# Headers alone (no sources), for the programs of a folder that share them:
#   sorvata_headers(name [HEADERS ...] [DEPS ...])
# HEADERS defaults to every *.h of the folder; DEPS are what they include.
function(sorvata_headers name)
  cmake_parse_arguments(L "" "" "HEADERS;DEPS" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(headers ${L_HEADERS})
  if(NOT headers)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  set(layer ${SORVATA_LAYERS_DIR}/${name})
  file(REMOVE_RECURSE ${layer})
  _sorvata_link_headers(${layer}/public ${folder} ${headers})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${layer}/public)
  target_link_libraries(${name} INTERFACE ${L_DEPS})
endfunction()
