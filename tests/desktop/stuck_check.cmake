# A start-up that cannot finish (a data table missing from the assets) fails the run and says so,
# on standard error and in the window, instead of a blank window and status 0.
include(${CMAKE_CURRENT_LIST_DIR}/scripted_common.cmake)
scripted_start()
file(COPY $ENV{IDLETREE_ASSETS}/ DESTINATION ${WORK_DIR}/assets)
file(REMOVE ${WORK_DIR}/assets/DataTables/UIGad.txt)
set(ENV{IDLETREE_ASSETS} ${WORK_DIR}/assets)
set(shot ${WORK_DIR}/stuck.png)
# xvfb-run exits 5 when it cannot remove its own temporary directory (seen on a loaded machine),
# which hides the game's status: such a run is made again, once.
foreach(attempt 1 2)
  execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${IDLETREE} play --data-dir ${WORK_DIR}/data
            --frames 310 --screenshot ${shot}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
  if(NOT rc EQUAL 5)
    break()
  endif()
endforeach()
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a stuck start-up exited with ${rc}, not 1\n${err}")
endif()
if(NOT err MATCHES "start-up: stuck in ProcedurePreload after [0-9]+ frames \\(Can not load data table 'UIGad'")
  message(FATAL_ERROR "the stuck start-up was not reported:\n${err}")
endif()
file(READ ${shot}.json report)
if(NOT report MATCHES "游戏未能启动")
  message(FATAL_ERROR "the window did not say the game could not start:\n${report}")
endif()
message(STATUS "stuck start-up reported")
