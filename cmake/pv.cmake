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

# pv_test(NAME [PATTERN glob] [LIBS lib...]): one GoogleTest program from the .cpp files of the
# calling folder (all of them, or those matching PATTERN), registered with CTest; the tests
# know the product, source and build directories.
function(pv_test name)
  cmake_parse_arguments(A "" "PATTERN" "LIBS" ${ARGN})
  if(NOT A_PATTERN)
    set(A_PATTERN "*.cpp")
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${A_PATTERN})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_LIBS} pv_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    PV_PRODUCT_DIR="${PV_PRODUCT_DIR}"
    PV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(${name} pv_product)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
