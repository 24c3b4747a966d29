# The build's options and defaults. Tests, tool and examples are for those
# who build this project itself: a project that takes the library in through
# add_subdirectory or FetchContent gets the library alone unless it asks.
option(BUILD_SHARED_LIBS "Build the library as a shared library (OFF: a static archive)" ON)
option(HALYX_LOCALE_BUILD_TESTS "Build the test suite (needs GoogleTest)" ${PROJECT_IS_TOP_LEVEL})
option(HALYX_LOCALE_BUILD_EXAMPLES "Build the examples" ${PROJECT_IS_TOP_LEVEL})
option(HALYX_LOCALE_BUILD_TOOLS "Build the command-line tool (needs CLI11)" ${PROJECT_IS_TOP_LEVEL})
option(HALYX_LOCALE_BUILD_BENCHMARKS "Build the benchmarks (needs Google Benchmark)" OFF)
option(HALYX_LOCALE_BUILD_FUZZ "Build the fuzz targets (clang only)" OFF)
if(PROJECT_IS_TOP_LEVEL)
  set(halyx_docs_default AUTO)
else()
  set(halyx_docs_default OFF)
endif()
set(HALYX_LOCALE_BUILD_DOCS ${halyx_docs_default} CACHE STRING
  "The reference documentation target 'docs': AUTO (when Doxygen is found), ON (Doxygen required) or OFF")
set_property(CACHE HALYX_LOCALE_BUILD_DOCS PROPERTY STRINGS AUTO ON OFF)
option(HALYX_LOCALE_DOCS_WERROR "Fail the docs target on any Doxygen warning" OFF)
set(HALYX_LOCALE_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined")
set(HALYX_LOCALE_WITH_ICU AUTO CACHE STRING "The icu backend: AUTO (built when ICU is found), ON (ICU required) or OFF")
set_property(CACHE HALYX_LOCALE_WITH_ICU PROPERTY STRINGS AUTO ON OFF)

# The library requires C++17 of itself and of its users (a usage
# requirement); a parent project or -DCMAKE_CXX_STANDARD may pick a later
# standard.
if(NOT DEFINED CMAKE_CXX_EXTENSIONS)
  set(CMAKE_CXX_EXTENSIONS OFF)
endif()
# What gets installed is an optimised library, unless asked otherwise; a
# parent project's choice stands.
if(PROJECT_IS_TOP_LEVEL AND NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

# A part whose dependency is missing stops the configuration with one message
# that says how to leave the part out, rather than a bare find_package error.
function(halyx_require_for option what debian_package)
  message(FATAL_ERROR "halyx-locale: ${what} was not found, and ${option} is ON. "
    "Install it (Debian: ${debian_package}) or configure with -D${option}=OFF.")
endfunction()
if(HALYX_LOCALE_BUILD_TESTS)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    halyx_require_for(HALYX_LOCALE_BUILD_TESTS GoogleTest "libgtest-dev libgmock-dev")
  endif()
endif()
if(HALYX_LOCALE_BUILD_TOOLS)
  find_package(CLI11 CONFIG QUIET)
  if(NOT CLI11_FOUND)
    halyx_require_for(HALYX_LOCALE_BUILD_TOOLS CLI11 libcli11-dev)
  endif()
endif()
if(HALYX_LOCALE_BUILD_BENCHMARKS)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    halyx_require_for(HALYX_LOCALE_BUILD_BENCHMARKS "Google Benchmark" libbenchmark-dev)
  endif()
endif()
string(TOUPPER "${HALYX_LOCALE_BUILD_DOCS}" halyx_build_docs)
if(halyx_build_docs MATCHES "^(ON|TRUE|YES|Y|1|AUTO)$")
  find_package(Doxygen QUIET)
  if(NOT DOXYGEN_FOUND AND NOT halyx_build_docs STREQUAL "AUTO")
    halyx_require_for(HALYX_LOCALE_BUILD_DOCS Doxygen doxygen)
  endif()
elseif(NOT halyx_build_docs MATCHES "^(OFF|FALSE|NO|N|0)$")
  message(FATAL_ERROR "HALYX_LOCALE_BUILD_DOCS must be AUTO, ON or OFF, not '${HALYX_LOCALE_BUILD_DOCS}'")
endif()
