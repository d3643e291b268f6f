# A fresh save with the combat left alone, then the window driven by the rewards play script (with
# the --script flag); the boost and the claim it made are in the save the window left behind.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(SHOTS ${WORK_DIR})
configure_file(${SCRIPT} ${WORK_DIR}/rewards.play @ONLY)

set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(ENV{LIBGL_ALWAYS_SOFTWARE} "1")
set(ENV{SDL_AUDIODRIVER} "dummy")
set(CLOCK --clock 2026-01-05T10:00:00)

file(WRITE ${WORK_DIR}/prepare.console "set record.isAutoAttack false\nsave\n")
execute_process(COMMAND ${IDLETREE} console --data-dir ${WORK_DIR}/data ${CLOCK} ${WORK_DIR}/prepare.console
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "preparing the save failed with ${rc}\n${out}\n${err}")
endif()

execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${IDLETREE} play --data-dir ${WORK_DIR}/data ${CLOCK}
          --script ${WORK_DIR}/rewards.play
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the scripted rewards run exited with ${rc}\n${out}\n${err}")
endif()
foreach(shot boosts.png signin.png)
  if(NOT EXISTS ${WORK_DIR}/${shot})
    message(FATAL_ERROR "the script's screenshot ${shot} was not written")
  endif()
endforeach()

# Day 1 claimed (the ladder moved on) and four hours of double gain bought.
file(WRITE ${WORK_DIR}/read.console "get permanent.qiandaoDayIndex\nget permanent.diamond\nget record.AdDoubleEndTime\n")
execute_process(COMMAND ${IDLETREE} console --data-dir ${WORK_DIR}/data ${CLOCK} ${WORK_DIR}/read.console
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
string(REPLACE "\n" ";" lines "${out}")
list(LENGTH lines n)
if(NOT rc EQUAL 0 OR n LESS 3)
  message(FATAL_ERROR "reading the save failed (${rc}): ${out}\n${err}")
endif()
list(GET lines 0 day)
list(GET lines 1 diamonds)
list(GET lines 2 doubleEnd)
if(NOT day EQUAL 1 OR diamonds STREQUAL "0" OR doubleEnd STREQUAL "0")
  message(FATAL_ERROR "the claim or the boost made in the window is not in the save: ${out}")
endif()
message(STATUS "scripted rewards run passed")
