# The desktop window, end to end: under a virtual X server, `idletree play` runs 60 frames on a fresh
# data directory and writes a screenshot of the last one with a report of what it drew; the check
# reads both. Registered only when xvfb-run is there (deps.sh installs it).
find_program(IDLETREE_XVFB_RUN xvfb-run)
if(NOT IDLETREE_XVFB_RUN)
  message(STATUS "xvfb-run not found: the window smoke test is left out")
  return()
endif()

add_test(NAME desktop.smoke
  COMMAND ${CMAKE_COMMAND}
    -DIDLETREE=$<TARGET_FILE:idletree>
    -DXVFB_RUN=${IDLETREE_XVFB_RUN}
    -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/desktop-smoke
    -P ${CMAKE_CURRENT_LIST_DIR}/smoke_check.cmake)
set_tests_properties(desktop.smoke PROPERTIES
  ENVIRONMENT "IDLETREE_ASSETS=${IDLETREE_SOURCE_ASSETS}"
  TIMEOUT 120)

# The window driven by a play script: Space attacks, Escape closes only popups, a slider drag and
# a toggle tap change the stored sound settings, a resize refits the canvas with nothing overlapping.
add_test(NAME desktop.window
  COMMAND ${CMAKE_COMMAND}
    -DIDLETREE=$<TARGET_FILE:idletree>
    -DXVFB_RUN=${IDLETREE_XVFB_RUN}
    -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/window.play
    -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/desktop-window
    -P ${CMAKE_CURRENT_LIST_DIR}/window_check.cmake)
set_tests_properties(desktop.window PROPERTIES
  ENVIRONMENT "IDLETREE_ASSETS=${IDLETREE_SOURCE_ASSETS}"
  TIMEOUT 120)

# The layer panels: the selector's group 1, the ZF panel opened by a finger, skills bought by a tap
# and a touch on their cards, Escape closing the panel with its tree; the purchases reach the save.
add_test(NAME desktop.panels
  COMMAND ${CMAKE_COMMAND}
    -DIDLETREE=$<TARGET_FILE:idletree>
    -DXVFB_RUN=${IDLETREE_XVFB_RUN}
    -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/panels.play
    -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/desktop-panels
    -P ${CMAKE_CURRENT_LIST_DIR}/panels_check.cmake)
set_tests_properties(desktop.panels PROPERTIES
  ENVIRONMENT "IDLETREE_ASSETS=${IDLETREE_SOURCE_ASSETS}"
  TIMEOUT 120)

# The reward forms: the boosts opened from the selector with a video watched through, the sign-in
# with today's claim, each closed with Escape; the claim and the boost reach the save.
add_test(NAME desktop.rewards
  COMMAND ${CMAKE_COMMAND}
    -DIDLETREE=$<TARGET_FILE:idletree>
    -DXVFB_RUN=${IDLETREE_XVFB_RUN}
    -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/rewards.play
    -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/desktop-rewards
    -P ${CMAKE_CURRENT_LIST_DIR}/rewards_check.cmake)
set_tests_properties(desktop.rewards PROPERTIES
  ENVIRONMENT "IDLETREE_ASSETS=${IDLETREE_SOURCE_ASSETS}"
  TIMEOUT 120)

# Comfort: the first-start hint, the keys' help, the focus ring and the shortcuts, and the window's
# size remembered across runs (garbage falling back to the default).
add_test(NAME desktop.comfort
  COMMAND ${CMAKE_COMMAND}
    -DIDLETREE=$<TARGET_FILE:idletree>
    -DXVFB_RUN=${IDLETREE_XVFB_RUN}
    -DSCRIPT_DIR=${CMAKE_CURRENT_LIST_DIR}
    -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/desktop-comfort
    -P ${CMAKE_CURRENT_LIST_DIR}/comfort_check.cmake)
set_tests_properties(desktop.comfort PROPERTIES
  ENVIRONMENT "IDLETREE_ASSETS=${IDLETREE_SOURCE_ASSETS}"
  TIMEOUT 300)
