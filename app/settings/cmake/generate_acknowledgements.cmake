cmake_minimum_required(VERSION 3.25)
# Writes the acknowledgements text from the copyright files of the Debian
# packages that own the given files (the libraries the programs link, the
# headers and pictures they compile in), then the notices of what ships
# without a package (the speech runtime's libraries and the code they hold)
# and the full texts of the licences those notices name. Run at build time:
#   cmake -DOUTPUT=<file> -DFILES=<file>|<file>|... [-DSHIPPED_NOTICES=<file>]
#         [-DLICENCES=<name>|<name>...] -P generate_acknowledgements.cmake
# A licence's name is its file in /usr/share/common-licenses ("Apache-2.0").
# A file no package owns, or a package without a copyright file, is named in
# a warning and left out; the test that compares the programs' needed
# libraries with the notices then fails.
string(REPLACE "|" ";" files "${FILES}")

include(${CMAKE_CURRENT_LIST_DIR}/owning_package.cmake)

set(packages "")
set(names "")
foreach(file ${files})
  if(file STREQUAL "")
    continue()
  endif()
  # The real file: a development symbolic link belongs to the -dev package,
  # the library itself to the runtime package.
  file(REAL_PATH "${file}" real)
  owning_package("${real}" package)
  if(package STREQUAL "")
    owning_package("${file}" package)
  endif()
  if(package STREQUAL "")
    message(WARNING "No package owns ${file}; its notice is left out")
    continue()
  endif()
  get_filename_component(name "${file}" NAME)
  if(NOT package IN_LIST packages)
    list(APPEND packages ${package})
  endif()
  # Each file once, however many link lines name it.
  if(NOT name IN_LIST files_of_${package})
    list(APPEND files_of_${package} "${name}")
  endif()
endforeach()
list(SORT packages)

set(text "Wrenfold uses the following software. Each part's copyright and licence notice follows, as its Debian package ships it.\n")
foreach(package ${packages})
  set(copyright "/usr/share/doc/${package}/copyright")
  if(NOT EXISTS "${copyright}")
    message(WARNING "${package} has no ${copyright}; its notice is left out")
    continue()
  endif()
  file(READ "${copyright}" notice)
  list(JOIN files_of_${package} ", " shown)
  string(APPEND text "\n\n==== ${package} (${shown}) ====\n\n${notice}")
endforeach()

if(SHIPPED_NOTICES)
  file(READ "${SHIPPED_NOTICES}" notices)
  string(APPEND text "\n\n${notices}")
endif()
set(title_Apache-2.0 "Apache License 2.0")
set(title_MPL-2.0 "Mozilla Public License 2.0")
set(title_GPL-3 "GNU General Public License 3.0")
string(REPLACE "|" ";" licences "${LICENCES}")
foreach(licence ${licences})
  set(path "/usr/share/common-licenses/${licence}")
  if(NOT DEFINED title_${licence} OR NOT EXISTS "${path}")
    message(FATAL_ERROR "No full text of the licence ${licence} (${path})")
  endif()
  file(READ "${path}" full)
  string(APPEND text "\n\n==== ${title_${licence}}, full text ====\n\n${full}")
endforeach()
file(WRITE "${OUTPUT}.new" "${text}")
# Rewritten only when it changed, so the resource is not rebuilt for nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
