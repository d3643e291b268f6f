# The crash harness (CrashHarnessTest.cpp) starts the built game itself, so it needs its path, and
# its summary line is what says it ran: a run that does not print it fails.
target_compile_definitions(test_crash PRIVATE IDLETREE_EXE_PATH="$<TARGET_FILE:idletree>")
add_dependencies(test_crash idletree)

# The test is found when CTest runs (gtest_discover_tests, PRE_TEST); this file is read after
# that discovery and gives it its pass rule and time limit.
set(crash_properties ${CMAKE_CURRENT_BINARY_DIR}/crash_properties.cmake)
file(WRITE ${crash_properties}
  "set_tests_properties(CrashHarness.KillsDuringSavesNeverLoseTheSave PROPERTIES\n"
  "  PASS_REGULAR_EXPRESSION \"crash harness: [0-9]+ kills .*: no save lost\"\n"
  "  FAIL_REGULAR_EXPRESSION \"FAILURES|\\\\[  FAILED  \\\\]\"\n"
  "  TIMEOUT 3600 LABELS crash)\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${crash_properties})
