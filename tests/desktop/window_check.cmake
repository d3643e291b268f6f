# Runs the window under Xvfb with a play script of injected input and lets the script's
# expectations judge it: the run fails when one of them does.
include(${CMAKE_CURRENT_LIST_DIR}/scripted_common.cmake)
scripted_start()
configure_file(${SCRIPT} ${WORK_DIR}/window.play @ONLY)

scripted_window(window.play)
expect_shots(settings wide)
# Closing ran the focus-loss steps: the settings the script changed are on disk.
file(READ ${WORK_DIR}/data/settings.json settings)
string(JSON muted GET "${settings}" Setting.SoundMuted)
if(NOT muted)
  message(FATAL_ERROR "the mute did not reach settings.json: ${settings}")
endif()
message(STATUS "scripted window run passed")
