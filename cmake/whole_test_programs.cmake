# Under an emulator (Wine) every process costs about a second before it runs a line, so a cross
# build runs each test program once, all its cases in one process, instead of once per case;
# each program writes its cases' results to test-results/<program>.xml, which
# scripts/windows-test.sh adds up. Replaces GoogleTest's gtest_discover_tests (same arguments): a
# program whose cases are split by TEST_FILTER runs once for each part, named after its filter.
function(gtest_discover_tests target)
  cmake_parse_arguments(arg "" "DISCOVERY_TIMEOUT;DISCOVERY_MODE;TEST_PREFIX;TEST_SUFFIX;WORKING_DIRECTORY;TEST_FILTER"
    "PROPERTIES;EXTRA_ARGS;TEST_LIST" ${ARGN})
  set(results ${CMAKE_BINARY_DIR}/test-results)
  file(MAKE_DIRECTORY ${results})
  set(name ${target})
  set(filter)
  if(arg_TEST_FILTER)
    string(MAKE_C_IDENTIFIER "${arg_TEST_FILTER}" part)
    set(name ${target}.${part})
    set(filter --gtest_filter=${arg_TEST_FILTER})
  endif()
  # GoogleTest takes a path without a drive for one below the working folder: Wine's Z: is /.
  add_test(NAME ${name} COMMAND ${target} --gtest_output=xml:Z:${results}/${name}.xml ${filter} ${arg_EXTRA_ARGS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 900)
  if(arg_PROPERTIES)
    set_tests_properties(${name} PROPERTIES ${arg_PROPERTIES})
  endif()
endfunction()
