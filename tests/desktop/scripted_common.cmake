# What the scripted window tests share: a fresh work directory, the environment a window needs
# under Xvfb, saves prepared or read through the console, runs of a play script, and checks that
# the script's screenshots were written. Included by the *_check.cmake scripts (cmake -P).

macro(scripted_start)
  file(REMOVE_RECURSE ${WORK_DIR})
  file(MAKE_DIRECTORY ${WORK_DIR})
  set(SHOTS ${WORK_DIR})  # the play scripts write their screenshots to @SHOTS@
  set(ENV{ASAN_OPTIONS} "detect_leaks=0")
  set(ENV{LIBGL_ALWAYS_SOFTWARE} "1")
  set(ENV{SDL_AUDIODRIVER} "dummy")
endmacro()

# Runs console COMMANDS (one string, lines separated by \n) on the test's save; the output lines
# land in the caller's variable OUT_VAR.
function(scripted_console name commands out_var)
  file(WRITE ${WORK_DIR}/${name}.console "${commands}")
  execute_process(COMMAND ${IDLETREE} console --data-dir ${WORK_DIR}/data ${ARGN} ${WORK_DIR}/${name}.console
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the console script ${name} failed with ${rc}\n${out}\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# Plays WORK_DIR/PLAY (already configured there) in the window; extra arguments go to `play`.
function(scripted_window play)
  execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${IDLETREE} play --data-dir ${WORK_DIR}/data ${ARGN}
            --script ${WORK_DIR}/${play}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the window run of ${play} exited with ${rc}\n${out}\n${err}")
  endif()
endfunction()

function(expect_shots)
  foreach(shot ${ARGN})
    if(NOT EXISTS ${WORK_DIR}/${shot}.png)
      message(FATAL_ERROR "the script's screenshot ${shot}.png was not written")
    endif()
  endforeach()
endfunction()
