# Three runs of the window on one data directory: a new game (hint, help, focus, keys, a resize),
# a second start that must come back at that size with no hint, and a start over a stored size
# that fits no display, which must fall back to the default window.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(SHOTS ${WORK_DIR})
foreach(script comfort comfort_again comfort_garbage)
  configure_file(${SCRIPT_DIR}/${script}.play ${WORK_DIR}/${script}.play @ONLY)
endforeach()

set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(ENV{LIBGL_ALWAYS_SOFTWARE} "1")
set(ENV{SDL_AUDIODRIVER} "dummy")

function(run_window script)
  execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${IDLETREE} play --data-dir ${WORK_DIR}/data
            --script ${WORK_DIR}/${script}.play
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the window run of ${script}.play exited with ${rc}\n${out}\n${err}")
  endif()
endfunction()

run_window(comfort)
foreach(shot hint help focus)
  if(NOT EXISTS ${WORK_DIR}/${shot}.png)
    message(FATAL_ERROR "the script's screenshot ${shot}.png was not written")
  endif()
endforeach()
file(READ ${WORK_DIR}/data/settings.json settings)
string(JSON width GET "${settings}" Window.Width)
string(JSON height GET "${settings}" Window.Height)
if(NOT width EQUAL 600 OR NOT height EQUAL 900)
  message(FATAL_ERROR "closing did not store the window's size: ${settings}")
endif()

run_window(comfort_again)

# Too big for the 1280x1024 screen, then a height that is not a number.
string(JSON settings SET "${settings}" Window.Width 5000)
file(WRITE ${WORK_DIR}/data/settings.json "${settings}")
run_window(comfort_garbage)
file(READ ${WORK_DIR}/data/settings.json settings)
string(JSON settings SET "${settings}" Window.Width 700)
string(JSON settings SET "${settings}" Window.Height "\"tall\"")
file(WRITE ${WORK_DIR}/data/settings.json "${settings}")
run_window(comfort_garbage)
message(STATUS "comfort window runs passed")
