# Shared by the acknowledgements' scripts (run with cmake -P).
# The package owning a path; tries the path as given and, on a merged /usr,
# the other spelling.
function(owning_package path result)
  set(${result} "" PARENT_SCOPE)
  set(candidates "${path}")
  if(path MATCHES "^/usr(/lib.*)$")
    list(APPEND candidates "${CMAKE_MATCH_1}")
  elseif(path MATCHES "^/lib")
    list(APPEND candidates "/usr${path}")
  endif()
  foreach(candidate ${candidates})
    execute_process(COMMAND dpkg -S "${candidate}" OUTPUT_VARIABLE out RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0 AND out MATCHES "^([^:, ]+)")
      set(${result} "${CMAKE_MATCH_1}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()
