# Runs the window under Xvfb with a play script of injected input and lets the script's
# expectations judge it: the run fails when one of them does.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(SHOTS ${WORK_DIR})
configure_file(${SCRIPT} ${WORK_DIR}/window.play @ONLY)

set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(ENV{LIBGL_ALWAYS_SOFTWARE} "1")
set(ENV{SDL_AUDIODRIVER} "dummy")

execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${IDLETREE} play --data-dir ${WORK_DIR}/data
          script ${WORK_DIR}/window.play
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the scripted window run exited with ${rc}\n${out}\n${err}")
endif()
foreach(shot settings wide)
  if(NOT EXISTS ${WORK_DIR}/${shot}.png)
    message(FATAL_ERROR "the script's screenshot ${shot}.png was not written")
  endif()
endforeach()
# Closing ran the focus-loss steps: the settings the script changed are on disk.
file(READ ${WORK_DIR}/data/settings.json settings)
string(JSON muted GET "${settings}" Setting.SoundMuted)
if(NOT muted)
  message(FATAL_ERROR "the mute did not reach settings.json: ${settings}")
endif()
message(STATUS "scripted window run passed")
