# One library per folder of src/. Sources are picked up from the folder so
# that adding a file needs no edit here; dependencies are declared explicitly
# so that a lower layer cannot reach a higher one. A folder without sources
# yet gives an interface library, so that dependents can already name it.
function(pixora_module name)
  cmake_parse_arguments(M "NO_RECURSE" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(M_NO_RECURSE)
    file(GLOB srcs CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  endif()
  if(srcs)
    add_library(pixora_${name} STATIC ${srcs})
    target_include_directories(pixora_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(pixora_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  else()
    add_library(pixora_${name} INTERFACE)
    target_include_directories(pixora_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(pixora_${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# One GoogleTest executable per folder of tests/, from every *.cpp in it.
function(pixora_test_module name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}_tests ${srcs})
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main)
  add_dependencies(${name}_tests pixora_data)
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
