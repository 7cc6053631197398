# Under an emulator (Wine) every process costs about a second before it runs a line, so a cross
# build runs each test program once, all its cases in one process, instead of once per case;
# each program writes its cases' results to test-results/<program>.xml, which
# scripts/windows-test.sh adds up. Replaces GoogleTest's gtest_discover_tests (same arguments).
function(gtest_discover_tests target)
  cmake_parse_arguments(arg "" "DISCOVERY_TIMEOUT;DISCOVERY_MODE;TEST_PREFIX;TEST_SUFFIX;WORKING_DIRECTORY"
    "PROPERTIES;EXTRA_ARGS;TEST_LIST" ${ARGN})
  set(results ${CMAKE_BINARY_DIR}/test-results)
  file(MAKE_DIRECTORY ${results})
  add_test(NAME ${target} COMMAND ${target} --gtest_output=xml:${results}/${target}.xml ${arg_EXTRA_ARGS})
  set_tests_properties(${target} PROPERTIES TIMEOUT 900)
  if(arg_PROPERTIES)
    set_tests_properties(${target} PROPERTIES ${arg_PROPERTIES})
  endif()
endfunction()
