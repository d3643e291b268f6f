# Console scripts: one CTest test per tests/console/NAME.console, run by run_console_test.cmake
# against the built executable on a fresh data directory with a fixed clock.
file(GLOB console_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.console)
foreach(script ${console_scripts})
  get_filename_component(file ${script} NAME)
  if(file MATCHES "\\.after\\.console$")
    continue()  # the second half of another script
  endif()
  string(REGEX REPLACE "\\.console$" "" name ${file})
  set(extra "")
  if(name MATCHES "^startup_")
    set(extra -DEMPTY_ASSETS=ON)  # start-up scripts run without assets
  endif()
  add_test(NAME console.${name}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:idletree> -DSCRIPT=${script}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/console/${name} ${extra}
            -P ${CMAKE_CURRENT_LIST_DIR}/run_console_test.cmake)
  set_tests_properties(console.${name} PROPERTIES
    ENVIRONMENT "IDLETREE_ASSETS=${IDLETREE_SOURCE_ASSETS}"
    LABELS console)
endforeach()

# The summary of the language.
add_test(NAME console.help COMMAND idletree console --help)
set_tests_properties(console.help PROPERTIES
  PASS_REGULAR_EXPRESSION "Usage: idletree console .*get PATH.*watch EVENT"
  LABELS console)

# Input that cannot be read: a directory as the script, or behind standard input.
add_test(NAME console.unreadable_input
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:idletree> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/console/unreadable_input
          -P ${CMAKE_CURRENT_LIST_DIR}/run_console_input_test.cmake)
set_tests_properties(console.unreadable_input PROPERTIES
  ENVIRONMENT "IDLETREE_ASSETS=${IDLETREE_SOURCE_ASSETS}"
  LABELS console)
