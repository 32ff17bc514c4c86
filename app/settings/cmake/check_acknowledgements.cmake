cmake_minimum_required(VERSION 3.25)
# Fails unless the acknowledgements
# - name the package of every library the given programs need (their ELF
#   NEEDED entries, found where the dynamic loader finds them and mapped to
#   packages with dpkg -S);
# - have a notice of every library shipped beside a program (found through
#   its run path, owned by no package; the speech runtime's), of everything
#   that library needs in turn, and of each other project's code the library
#   holds (recognised by its symbols' names, in the table below);
# - carry the full text of every licence they name;
# - name each package, and each library file, once.
#   cmake -DNOTICES=<Acknowledgements.txt> -DPROGRAMS=<path>|<path> -P check_acknowledgements.cmake
include(${CMAKE_CURRENT_LIST_DIR}/owning_package.cmake)
string(REPLACE "|" ";" programs "${PROGRAMS}")
file(READ "${NOTICES}" notices)
execute_process(COMMAND ldconfig -p OUTPUT_VARIABLE cache RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  execute_process(COMMAND /sbin/ldconfig -p OUTPUT_VARIABLE cache)
endif()
string(REPLACE "\n" ";" cache_lines "${cache}")

# Code of other projects that a shipped library may hold: a piece of its
# symbols' (mangled) names, and the project as its notice names it.
set(bundled_code
  "N11sherpa_onnx|sherpa-onnx"
  "N3fst|OpenFst"
  "N8kaldifst|kaldifst"
  "N3knf|kaldi-native-fbank"
  "N13kaldi_decoder|kaldi-decoder"
  "N14ssentencepiece|simple-sentencepiece"
  "N5Darts|darts-clone"
  "espeak_|eSpeak NG"
  "ucd_|ucd-tools"
  "N5piper|piper-phonemize"
  "N3una|uni-algo"
  "N14fastclustercpp|fastcluster"
  "kiss_fft|KISS FFT"
  "N5Eigen|Eigen"
  "N8nlohmann|nlohmann/json"
  "N11onnxruntime|ONNX Runtime"
  "N4onnx|ONNX:"
  "N4absl|Abseil"
  "N3re2|RE2"
  "N6google8protobuf|Protocol Buffers"
  "N11flatbuffers|FlatBuffers"
  "N3gsl|Guidelines Support Library"
  "7SafeInt|SafeInt"
  "N4date|date:"
  "cpuinfo_|cpuinfo"
  "N5boost4mp11|Boost.Mp11")

# Licences by the name the notices give them, and a line of their full text.
set(licence_texts
  "Apache License 2.0|TERMS AND CONDITIONS FOR USE, REPRODUCTION, AND DISTRIBUTION"
  "Mozilla Public License 2.0|Mozilla Public License Version 2.0"
  "GNU General Public License 3.0|Version 3, 29 June 2007"
  "MIT License|Permission is hereby granted, free of charge, to any person obtaining a copy"
  "BSD 2-Clause License|Redistributions in binary form must reproduce the above copyright notice"
  "BSD 3-Clause License|Neither the name of the copyright holder nor the names of its contributors"
  "Boost Software License 1.0|Boost Software License - Version 1.0")

# The text of the notice whose heading names `file` ("==== ... (a, file) ===="),
# up to the next heading; empty when there is none.
function(notice_of file result)
  set(${result} "" PARENT_SCOPE)
  string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${file}")
  string(REGEX MATCH "\n==== [^\n]*[(, ]${pattern}[,)][^\n]* ====\n" heading "${notices}")
  if(heading STREQUAL "")
    return()
  endif()
  string(FIND "${notices}" "${heading}" at)
  string(LENGTH "${heading}" length)
  math(EXPR start "${at} + ${length}")
  string(SUBSTRING "${notices}" ${start} -1 rest)
  string(FIND "${rest}" "\n==== " next)
  string(SUBSTRING "${rest}" 0 ${next} body)
  set(${result} "${body}" PARENT_SCOPE)
endfunction()

# For each pair "a|b" of `pairs` whose a is in `text_a` while b is not in
# `text_b`: `message`, with <a> and <b> replaced, joins `missing`.
function(require_pairs pairs text_a text_b message)
  foreach(pair ${pairs})
    string(REGEX REPLACE "[|].*" "" first "${pair}")
    string(REGEX REPLACE ".*[|]" "" second "${pair}")
    string(FIND "${text_a}" "${first}" found_first)
    string(FIND "${text_b}" "${second}" found_second)
    if(NOT found_first EQUAL -1 AND found_second EQUAL -1)
      string(REPLACE "<a>" "${first}" line "${message}")
      string(REPLACE "<b>" "${second}" line "${line}")
      list(APPEND missing "${line}")
    endif()
  endforeach()
  set(missing "${missing}" PARENT_SCOPE)
endfunction()

set(missing "")
set(checked 0)
set(libraries_checked "")
set(queue ${programs})
set(seen "")
while(queue)
  list(POP_FRONT queue program)
  if(program IN_LIST seen)
    continue()
  endif()
  list(APPEND seen "${program}")
  execute_process(COMMAND readelf -d "${program}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${program}")
  endif()
  # Where the program's own run path points ($ORIGIN is its folder).
  get_filename_component(origin "${program}" DIRECTORY)
  set(run_dirs "")
  string(REGEX MATCHALL "\\((RUNPATH|RPATH)\\)[^[]*\\[([^]]+)\\]" paths "${dynamic}")
  foreach(path ${paths})
    string(REGEX REPLACE ".*\\[([^]]+)\\]" "\\1" dirs "${path}")
    string(REPLACE "$ORIGIN" "${origin}" dirs "${dirs}")
    string(REPLACE ":" ";" dirs "${dirs}")
    list(APPEND run_dirs ${dirs})
  endforeach()

  string(REGEX MATCHALL "\\(NEEDED\\)[^[]*\\[([^]]+)\\]" entries "${dynamic}")
  foreach(entry ${entries})
    string(REGEX REPLACE ".*\\[([^]]+)\\]" "\\1" soname "${entry}")
    set(found "")
    foreach(dir ${run_dirs})
      if(found STREQUAL "" AND EXISTS "${dir}/${soname}")
        set(found "${dir}/${soname}")
      endif()
    endforeach()
    # Otherwise the loader's cache line of the soname, the 64-bit one first.
    if(found STREQUAL "")
      foreach(line ${cache_lines})
        string(FIND "${line}" "\t${soname} (" at)
        string(FIND "${line}" "=> " arrow)
        if(at EQUAL 0 AND arrow GREATER 0)
          math(EXPR arrow "${arrow} + 3")
          string(SUBSTRING "${line}" ${arrow} -1 path)
          if(found STREQUAL "" OR line MATCHES "x86-64")
            set(found "${path}")
          endif()
        endif()
      endforeach()
    endif()
    if(found STREQUAL "")
      list(APPEND missing "${soname} (needed by ${program}): not found by the loader")
      continue()
    endif()
    file(REAL_PATH "${found}" library)
    # Several programs need the same library: it is looked up once.
    if(library IN_LIST libraries_checked)
      continue()
    endif()
    list(APPEND libraries_checked "${library}")
    owning_package("${library}" package)
    if(package STREQUAL "")
      owning_package("${found}" package)
    endif()
    math(EXPR checked "${checked} + 1")
    if(NOT package STREQUAL "")
      string(FIND "${notices}" "==== ${package} (" at)
      if(at EQUAL -1)
        list(APPEND missing "${soname} (needed by ${program}): no notice of ${package}")
      endif()
      continue()
    endif()

    # Shipped with the program: its own notice, with what it holds.
    notice_of("${soname}" notice)
    if(notice STREQUAL "")
      list(APPEND missing "${soname} (needed by ${program}): shipped, with no notice naming it")
      continue()
    endif()
    execute_process(COMMAND nm "${library}" OUTPUT_VARIABLE symbols RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
      execute_process(COMMAND nm -D "${library}" OUTPUT_VARIABLE symbols)
    endif()
    require_pairs("${bundled_code}" "${symbols}" "${notice}" "${soname} holds <b>, which its notice does not name")
    list(APPEND queue "${library}")
  endforeach()
endwhile()

require_pairs("${licence_texts}" "${notices}" "${notices}" "the full text of the <a>, which the notices name")

# Each package and each file once.
string(REGEX MATCHALL "\n==== [^\n]* \\(([^)\n]*)\\) ====\n" headings "${notices}")
set(files_named "")
set(headings_seen "")
foreach(heading ${headings})
  if(heading IN_LIST headings_seen)
    list(APPEND missing "a notice given twice:${heading}")
  endif()
  list(APPEND headings_seen "${heading}")
  string(REGEX REPLACE ".*\\(([^)]*)\\) ====\n" "\\1" names "${heading}")
  string(REPLACE ", " ";" names "${names}")
  foreach(name ${names})
    if(name IN_LIST files_named)
      list(APPEND missing "${name} named in more than one heading or twice in one")
    endif()
    list(APPEND files_named "${name}")
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "No needed library was found in ${PROGRAMS}")
endif()
if(missing)
  list(REMOVE_DUPLICATES missing)
  list(JOIN missing "\n  " lines)
  message(FATAL_ERROR "The acknowledgements miss notices:\n  ${lines}")
endif()
message(STATUS "${checked} needed libraries, each with its notice")
