# A save with gold to spend (written by the console), then the window driven by the panels play
# script; the skills it bought are in the save the window left behind.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(SHOTS ${WORK_DIR})
configure_file(${SCRIPT} ${WORK_DIR}/panels.play @ONLY)

set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(ENV{LIBGL_ALWAYS_SOFTWARE} "1")
set(ENV{SDL_AUDIODRIVER} "dummy")
set(CLOCK --clock 2026-01-05T10:00:00)

file(WRITE ${WORK_DIR}/prepare.console "set record.isAutoAttack false\nset ZF.points 1000\nset ZF.best 1000\nset ZF.total 1000\nsave\n")
execute_process(COMMAND ${IDLETREE} console --data-dir ${WORK_DIR}/data ${CLOCK} ${WORK_DIR}/prepare.console
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "preparing the save failed with ${rc}\n${out}\n${err}")
endif()

execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${IDLETREE} play --data-dir ${WORK_DIR}/data ${CLOCK}
          script ${WORK_DIR}/panels.play
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the scripted panels run exited with ${rc}\n${out}\n${err}")
endif()
if(NOT EXISTS ${WORK_DIR}/layer_zf.png)
  message(FATAL_ERROR "the script's screenshot layer_zf.png was not written")
endif()

file(WRITE ${WORK_DIR}/read.console "get ZF.upg.1.owned\nget ZF.upg.2.owned\n")
execute_process(COMMAND ${IDLETREE} console --data-dir ${WORK_DIR}/data ${CLOCK} ${WORK_DIR}/read.console
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "true\ntrue\n")
  message(FATAL_ERROR "the skills bought in the window are not in the save (${rc}): ${out}\n${err}")
endif()
message(STATUS "scripted panels run passed")
