# etq_test(NAME name [POSTGRES] SOURCES ... LIBS ...)
# One GoogleTest program; every TEST becomes a CTest case. Qt widgets run offscreen.
# POSTGRES: the program's cases use the private PostgreSQL cluster CTest starts once per run.
function(etq_test)
  cmake_parse_arguments(T "POSTGRES" "NAME" "SOURCES;LIBS" ${ARGN})
  set(extra_properties)
  set(discovery PRE_TEST)
  if(T_POSTGRES)
    set(extra_properties FIXTURES_REQUIRED postgres ENVIRONMENT ETQ_TEST_PG_DIR=${ETQ_TEST_PG_DIR})
    # Cases found only when CTest runs could escape the cluster's fixture ordering (its
    # cleanup ran before the last server cases): these are listed when they are built.
    set(discovery POST_BUILD)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  # The folders are compiled into one object of their own, so that the test sources do
  # not depend on where the tree lies (and a compiler cache serves every checkout).
  if(NOT TARGET etq_test_environment)
    add_library(etq_test_environment OBJECT ${CMAKE_SOURCE_DIR}/cmake/test_environment.cpp)
    target_compile_definitions(etq_test_environment PRIVATE
                               ETQ_TEST_BUILD_DIR="${CMAKE_BINARY_DIR}"
                               ETQ_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} etq_test_environment GTest::gtest
                        GTest::gtest_main Threads::Threads)
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE ${discovery}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ${extra_properties})
endfunction()

# etq_library(name SOURCES ... LIBS ...): a static library of one src folder.
function(etq_library)
  cmake_parse_arguments(L "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${L_NAME} STATIC ${L_SOURCES})
  target_include_directories(${L_NAME} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${L_NAME} PUBLIC ${L_LIBS})
endfunction()
