# Shared build settings and the helpers that turn a folder into a library or a test program.

set(GENARIUM_WARNINGS -Wall -Wextra)
# GCC's -fsanitize=undefined leaves out the float-to-integer conversion check; a conversion of an
# out-of-range value is undefined behaviour all the same, so it is named on its own.
set(GENARIUM_UB_CHECKS undefined,float-cast-overflow)
if(GENARIUM_SANITIZE)
  add_compile_options(-fsanitize=address,${GENARIUM_UB_CHECKS} -fno-omit-frame-pointer
                      -fno-sanitize-recover=${GENARIUM_UB_CHECKS})
  add_link_options(-fsanitize=address,${GENARIUM_UB_CHECKS})
endif()
if(GENARIUM_FUZZ)
  # Instrument everything for coverage; the fuzz targets add -fsanitize=fuzzer at link time.
  add_compile_options(-fsanitize=fuzzer-no-link,address,${GENARIUM_UB_CHECKS} -fno-omit-frame-pointer
                      -fno-sanitize-recover=${GENARIUM_UB_CHECKS})
  add_link_options(-fsanitize=address,${GENARIUM_UB_CHECKS})
endif()

# genarium_library(<target> [FOLDERS <subfolders>...] [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# Builds every .cpp of the calling folder and of the named subfolders into one static library;
# other subfolders are libraries of their own. Headers are included from src/ ("core/engine/engine.h").
function(genarium_library target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(folder IN LISTS ARG_FOLDERS)
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_compile_options(${target} PRIVATE ${GENARIUM_WARNINGS})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# genarium_test(<target> <folder under tests/> [FOLDERS <subfolders>...] [DEPS <targets>...])
# One GoogleTest program from every *_test.cpp of the folder and of the named subfolders, and
# their helpers (*.cpp).
function(genarium_test target folder)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  set(patterns "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  foreach(subfolder IN LISTS ARG_FOLDERS)
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${subfolder}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
  target_compile_options(${target} PRIVATE ${GENARIUM_WARNINGS})
  target_compile_definitions(${target} PRIVATE
    GENARIUM_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${target})
endfunction()
