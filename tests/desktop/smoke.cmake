# The desktop window, end to end: under a virtual X server, `idletree play` runs 60 frames on a fresh
# data directory and writes a screenshot of the last one with a report of what it drew; the check
# reads both. Registered only when xvfb-run is there (deps.sh installs it).
find_program(IDLETREE_XVFB_RUN xvfb-run)
if(NOT IDLETREE_XVFB_RUN)
  message(STATUS "xvfb-run not found: the window smoke test is left out")
  return()
endif()

# One window test: a check script run by CMake with the game, xvfb-run and its own work directory.
# NAME is the test's name after "desktop."; extra arguments are -D definitions for the check.
function(idletree_window_test name check timeout)
  add_test(NAME desktop.${name}
    COMMAND ${CMAKE_COMMAND}
      -DIDLETREE=$<TARGET_FILE:idletree>
      -DXVFB_RUN=${IDLETREE_XVFB_RUN}
      ${ARGN}
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/desktop-${name}
      -P ${CMAKE_CURRENT_LIST_DIR}/${check})
  set_tests_properties(desktop.${name} PROPERTIES
    ENVIRONMENT "IDLETREE_ASSETS=${IDLETREE_SOURCE_ASSETS}"
    TIMEOUT ${timeout})
endfunction()

idletree_window_test(smoke smoke_check.cmake 120)

# A start-up stuck on a missing data table: status 1, the cause on standard error, a message in
# the window.
idletree_window_test(stuck stuck_check.cmake 120)

# The window driven by a play script: Space attacks, Escape closes only popups, a slider drag and
# a toggle tap change the stored sound settings, a resize refits the canvas with nothing overlapping.
idletree_window_test(window window_check.cmake 120 -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/window.play)

# The layer panels: the selector's group 1, the ZF panel opened by a finger, skills bought by a tap
# and a touch on their cards, Escape closing the panel with its tree; the purchases reach the save.
idletree_window_test(panels panels_check.cmake 120 -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/panels.play)

# The reward forms: the boosts opened from the selector with a video watched through, the sign-in
# with today's claim, each closed with Escape; the claim and the boost reach the save.
idletree_window_test(rewards rewards_check.cmake 120 -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/rewards.play)

# Comfort: the first-start hint, the keys' help, the focus ring and the shortcuts, and the window's
# size remembered across runs (garbage falling back to the default).
idletree_window_test(comfort comfort_check.cmake 300 -DSCRIPT_DIR=${CMAKE_CURRENT_LIST_DIR})

# The main screen's drawers at the smallest, default and largest UI scale (every entry fits its
# list whole), the settings' captions, the statistics chart's labels at the largest scale, and the
# screenshot report's texts with their boxes.
idletree_window_test(drawers drawers_check.cmake 120 -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/drawers.play)

# A drawer with one row of cards is as tall as they need: nothing to scroll.
idletree_window_test(drawer_whole drawer_whole_check.cmake 120 -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/drawer_whole.play)
