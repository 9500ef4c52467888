# Refuses includes that break the layering of src/ (run as a test with cmake -P):
#   - a file of one library including a header of a library added after it in the top
#     CMakeLists.txt (the build order is the layer order: a library uses only those before it);
#   - two files that include each other, where a header and its source file count as one file
#     (a.cpp including b.h while b.cpp includes a.h is a circle as much as two headers are).
# Usage: cmake -DSOURCE_DIR=<tree holding CMakeLists.txt and src/> -P IncludeLayers.cmake
# Prints "include check: passed" or one line per fault and fails.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "include check: SOURCE_DIR not given")
endif()

# Pairs of files allowed to include each other, each "a|b" with a before b. They are the
# platform layer's and the engine's own halves of one concept; anything new here needs a reason.
set(allowed_pairs
  "ui/controls|ui/dialog"               # a dialog owns its controls; a control tells its dialog
  "ui/data_exchange|ui/dialog"          # the exchange reads and writes the dialog's controls
  "ui/host|ui/services"                 # the services are the host's free-function face
  "ui/headless/driver|ui/headless/script" # the script hands each window to a driver
  "core/engine/compute_pass|core/engine/engine" # the passes are the engine's inside
)
file(STRINGS "${SOURCE_DIR}/CMakeLists.txt" top_lines REGEX "^[ \t]*add_subdirectory\\(src/")
set(layers "")
foreach(line IN LISTS top_lines)
  string(REGEX REPLACE "^[ \t]*add_subdirectory\\(src/([^) \t]+).*$" "\\1" dir "${line}")
  list(APPEND layers "${dir}")
endforeach()
if(NOT layers)
  message(FATAL_ERROR "include check: no src/ libraries found in ${SOURCE_DIR}/CMakeLists.txt")
endif()

# The layer of a path under src/: the library whose folder is the longest prefix of it, or -1.
function(layer_of path out)
  set(best -1)
  set(best_length 0)
  set(i 0)
  foreach(dir IN LISTS layers)
    string(LENGTH "${dir}" length)
    string(FIND "${path}/" "${dir}/" at)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best ${i})
      set(best_length ${length})
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
list(SORT sources)
set(faults 0)
set(units "")
foreach(file IN LISTS sources)
  string(REGEX REPLACE "\\.(h|cpp)$" "" unit "${file}")
  list(APPEND units "${unit}")
  get_filename_component(file_dir "${file}" DIRECTORY)
  layer_of("${file_dir}" file_layer)
  file(STRINGS "${SOURCE_DIR}/src/${file}" include_lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS include_lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    if(NOT EXISTS "${SOURCE_DIR}/src/${header}")
      continue()
    endif()
    get_filename_component(header_dir "${header}" DIRECTORY)
    layer_of("${header_dir}" header_layer)
    if(file_layer GREATER_EQUAL 0 AND header_layer GREATER file_layer)
      list(GET layers ${file_layer} low)
      list(GET layers ${header_layer} high)
      message("include check: ${file} (${low}) includes ${header} (${high}), a library added after it")
      math(EXPR faults "${faults} + 1")
    endif()
    string(REGEX REPLACE "\\.(h|cpp)$" "" included_unit "${header}")
    if(NOT included_unit STREQUAL unit)
      string(MAKE_C_IDENTIFIER "${unit}" key)
      list(APPEND includes_${key} "${included_unit}")
    endif()
  endforeach()
endforeach()

list(REMOVE_DUPLICATES units)
foreach(a IN LISTS units)
  string(MAKE_C_IDENTIFIER "${a}" key_a)
  if(NOT DEFINED includes_${key_a})
    continue()
  endif()
  list(REMOVE_DUPLICATES includes_${key_a})
  foreach(b IN LISTS includes_${key_a})
    if(NOT a STRLESS b)
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${b}" key_b)
    if(DEFINED includes_${key_b} AND a IN_LIST includes_${key_b} AND NOT "${a}|${b}" IN_LIST allowed_pairs)
      message("include check: ${a} and ${b} include each other")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "include check: ${faults} fault(s)")
endif()
message("include check: passed")
