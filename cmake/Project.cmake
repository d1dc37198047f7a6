# Helpers shared by every folder of the project.

# Warnings on, and treated as errors, for the project's own code.
function(kv_project_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
  # clang's -Wall also checks that every override in a class template carries `override` (a template
  # over several interfaces cannot when only some of them declare the function) and that no
  # overload is hidden; g++'s -Wall checks neither, and the code is written against g++'s set.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wno-inconsistent-missing-override -Wno-overloaded-virtual)
  endif()
  # g++ 12 and 13 at -O3 see an overlapping memcpy inside std::string's own code (operator+ and
  # friends inlined) that cannot happen: GCC bug 105329. It stays a warning there, not an error.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-error=restrict>)
  endif()
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  # The resource folders reach the code through a generated header, not the command line, so the
  # compile commands of two checkouts are alike and a compiler cache can share their objects.
  target_include_directories(${target} PUBLIC "${CMAKE_BINARY_DIR}/generated")
endfunction()

# kv_library(NAME name SOURCES ... [LIBS ...]): a static library of the project.
function(kv_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  kv_project_target(${ARG_NAME})
  if(ARG_LIBS)
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# kv_test(NAME name SOURCES ... [LIBS ...] [TIMEOUT seconds]): a GoogleTest program whose tests
# ctest runs one by one.
function(kv_test)
  cmake_parse_arguments(ARG "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  kv_project_target(${ARG_NAME})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  # Under the sanitizers every test runs several times slower, and the leak checker is told which
  # leaks belong to SDL and its drivers rather than to the program.
  set(extra_properties "")
  if(KV_SANITIZE OR KV_TSAN)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 4")
  endif()
  if(KV_SANITIZE)
    set(extra_properties ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  endif()
  gtest_discover_tests(${ARG_NAME}
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} ${extra_properties})
endfunction()

# kv_bench(NAME name SOURCES ... [LIBS ...]): a Google Benchmark program (not run by the tests).
function(kv_bench)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  kv_project_target(${ARG_NAME})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Adds every folder under ROOT that holds a CMakeLists.txt and is not below another such folder.
function(kv_add_tree root)
  set(base "${PROJECT_SOURCE_DIR}/${root}")
  if(NOT IS_DIRECTORY "${base}")
    return()
  endif()
  if(EXISTS "${base}/CMakeLists.txt")
    add_subdirectory("${base}")
    return()
  endif()
  file(GLOB_RECURSE lists RELATIVE "${base}" CONFIGURE_DEPENDS "${base}/*/CMakeLists.txt")
  list(SORT lists)
  set(added "")
  foreach(l IN LISTS lists)
    get_filename_component(dir "${l}" DIRECTORY)
    set(covered FALSE)
    foreach(a IN LISTS added)
      string(FIND "${dir}/" "${a}/" pos)
      if(pos EQUAL 0)
        set(covered TRUE)
      endif()
    endforeach()
    if(NOT covered)
      add_subdirectory("${base}/${dir}" "${CMAKE_BINARY_DIR}/${root}/${dir}")
      list(APPEND added "${dir}")
    endif()
  endforeach()
endfunction()
