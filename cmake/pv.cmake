# Helpers shared by the module folders.

# pv_library(NAME [DEPS lib...]): one static library from every .cpp in the calling folder.
function(pv_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# pv_test(NAME [LIBS lib...] [SWAP objlib] [PROGRAMS file...]): the one GoogleTest program of
# the calling tests/ folder, from every *_test.cpp and *_fixture.cpp in it, registered with
# CTest; the tests know the product, source and build directories. The program links the
# converters' replaceable routines (pv_swap) unless SWAP names another set. Every other .cpp
# of the folder must be named in PROGRAMS (helper programs and benchmarks the folder builds
# itself): a test file that misses the pattern is an error, never silently left out.
function(pv_test name)
  cmake_parse_arguments(A "" "SWAP" "LIBS;PROGRAMS" ${ARGN})
  if(NOT A_SWAP)
    set(A_SWAP pv_swap)
  endif()
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(srcs "")
  foreach(f ${all})
    get_filename_component(base ${f} NAME)
    if(base MATCHES "_test\\.cpp$" OR base MATCHES "_fixture\\.cpp$")
      list(APPEND srcs ${f})
    elseif(NOT base IN_LIST A_PROGRAMS)
      message(FATAL_ERROR "${f}: a test file is named *_test.cpp (a fixture *_fixture.cpp); "
                          "a helper program or benchmark is listed in pv_test's PROGRAMS")
    endif()
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_LIBS} ${A_SWAP} pv_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    PV_PRODUCT_DIR="${PV_PRODUCT_DIR}"
    PV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(${name} pv_product)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
