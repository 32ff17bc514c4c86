# Include views: a target compiles against its own headers and those of the
# libraries it links, nothing else. Each library owns the headers of its
# folder (not of sub-folders, which belong to libraries of their own) and
# gets a folder in the build tree, include-views/<target>/, that holds a
# symbolic link to each of them at its project-relative path:
#
#   include-views/wf_keys/app/keys/shortcut.h -> <source>/app/keys/shortcut.h
#
# That folder is the library's PUBLIC include folder, in place of the
# project root, so "app/keys/shortcut.h" still names the header everywhere
# while a header of a library the target does not link is simply not found.
#
# The views are the one place the build lists files by pattern: a header
# belongs to the library whose folder holds it. CONFIGURE_DEPENDS makes a
# new or removed header reach the views on the next build.
#
# The configure step also writes include-views/layering.json (each target's
# headers, compiled files and links) for the include check under
# tests/layering, which also catches what the compiler cannot: includes
# written relative to the including file, and headers nothing compiles yet.

set(WF_VIEWS_DIR "${CMAKE_BINARY_DIR}/include-views")
set(WF_LAYERING_MANIFEST "${WF_VIEWS_DIR}/layering.json")

# Adds `target` to those whose includes the check reads. Targets made by the
# wf_add_* helpers are added already; call this for other programs.
function(wf_check_includes target)
  get_property(targets GLOBAL PROPERTY WF_CHECKED_TARGETS)
  if(NOT target IN_LIST targets)
    set_property(GLOBAL APPEND PROPERTY WF_CHECKED_TARGETS ${target})
  endif()
endfunction()

function(_wf_publish_view target)
  wf_check_includes(${target})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${WF_VIEWS_DIR}/${target}")
  else()
    target_include_directories(${target} PUBLIC "${WF_VIEWS_DIR}/${target}")
  endif()
endfunction()

# The headers directly in `folder` (relative to the project root) belong to
# `target`, except those another target names with wf_own_headers.
#   wf_own_folder(wf_platform_base platform/base)
function(wf_own_folder target folder)
  set_property(TARGET ${target} APPEND PROPERTY WF_OWNED_FOLDERS ${folder})
  _wf_publish_view(${target})
endfunction()

# The named headers of `folder` are not its library's (a build that makes
# no target for them still keeps them out of the library's view).
function(wf_set_headers_apart folder)
  foreach(header ${ARGN})
    set_property(GLOBAL APPEND PROPERTY WF_NAMED_HEADERS ${folder}/${header})
  endforeach()
endfunction()

# The named headers of `folder` belong to `target` rather than to the
# folder's library: a library's test support, which only tests see.
#   wf_own_headers(wf_meetings_test_support app/meetings meeting_test_support.h)
function(wf_own_headers target folder)
  wf_set_headers_apart(${folder} ${ARGN})
  foreach(header ${ARGN})
    set_property(TARGET ${target} APPEND PROPERTY WF_OWNED_HEADERS ${folder}/${header})
  endforeach()
  _wf_publish_view(${target})
endfunction()

function(_wf_json_list out)
  set(items)
  foreach(item ${ARGN})
    list(APPEND items "\"${item}\"")
  endforeach()
  list(JOIN items ", " joined)
  set(${out} "[${joined}]" PARENT_SCOPE)
endfunction()

function(_wf_owned_headers target out)
  get_property(named GLOBAL PROPERTY WF_NAMED_HEADERS)
  set(headers)
  get_target_property(folders ${target} WF_OWNED_FOLDERS)
  if(folders)
    foreach(folder ${folders})
      file(GLOB found CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/${folder}/*.h")
      foreach(header ${found})
        if(NOT header IN_LIST named)
          list(APPEND headers ${header})
        endif()
      endforeach()
    endforeach()
  endif()
  get_target_property(own ${target} WF_OWNED_HEADERS)
  if(own)
    list(APPEND headers ${own})
  endif()
  list(SORT headers)
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# The target's compiled files inside the project's source tree, relative to
# its root.
function(_wf_compiled_files target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(directory ${target} SOURCE_DIR)
  set(files)
  if(sources)
    foreach(source ${sources})
      if(source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${directory}" NORMALIZE OUTPUT_VARIABLE absolute)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${absolute}" NORMALIZE inside)
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${absolute}" NORMALIZE generated)
      if(inside AND NOT generated)
        file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${absolute}")
        list(APPEND files ${relative})
      endif()
    endforeach()
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Called once, after every folder is added: builds the views and writes the
# manifest.
function(wf_write_include_views)
  file(REMOVE_RECURSE "${WF_VIEWS_DIR}")
  get_property(targets GLOBAL PROPERTY WF_CHECKED_TARGETS)
  set(entries)
  foreach(target ${targets})
    _wf_owned_headers(${target} headers)
    file(MAKE_DIRECTORY "${WF_VIEWS_DIR}/${target}")
    foreach(header ${headers})
      get_filename_component(parent "${WF_VIEWS_DIR}/${target}/${header}" DIRECTORY)
      file(MAKE_DIRECTORY "${parent}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${header}" "${WF_VIEWS_DIR}/${target}/${header}" SYMBOLIC)
    endforeach()
    _wf_compiled_files(${target} sources)
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(list headers sources links interface)
      if(NOT ${list})
        set(${list})
      endif()
      _wf_json_list(${list}_json ${${list}})
    endforeach()
    list(APPEND entries "    \"${target}\": {\"headers\": ${headers_json}, \"sources\": ${sources_json}, \"links\": ${links_json}, \"interface\": ${interface_json}}")
  endforeach()
  list(JOIN entries ",\n" body)
  file(WRITE "${WF_LAYERING_MANIFEST}" "{\n  \"root\": \"${PROJECT_SOURCE_DIR}\",\n  \"targets\": {\n${body}\n  }\n}\n")
endfunction()
