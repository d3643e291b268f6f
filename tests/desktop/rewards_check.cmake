# A fresh save with the combat left alone, then the window driven by the rewards play script; the
# boost and the claim it made are in the save the window left behind.
include(${CMAKE_CURRENT_LIST_DIR}/scripted_common.cmake)
scripted_start()
configure_file(${SCRIPT} ${WORK_DIR}/rewards.play @ONLY)
set(CLOCK --clock 2026-01-05T10:00:00)

scripted_console(prepare "set record.isAutoAttack false\nsave\n" out ${CLOCK})
scripted_window(rewards.play ${CLOCK})
expect_shots(boosts signin)

# Day 1 claimed (the ladder moved on) and four hours of double gain bought.
scripted_console(read "get permanent.qiandaoDayIndex\nget permanent.diamond\nget record.AdDoubleEndTime\n" out ${CLOCK})
string(REPLACE "\n" ";" lines "${out}")
list(LENGTH lines n)
if(n LESS 3)
  message(FATAL_ERROR "reading the save gave too little: ${out}")
endif()
list(GET lines 0 day)
list(GET lines 1 diamonds)
list(GET lines 2 doubleEnd)
if(NOT day EQUAL 1 OR diamonds STREQUAL "0" OR doubleEnd STREQUAL "0")
  message(FATAL_ERROR "the claim or the boost made in the window is not in the save: ${out}")
endif()
message(STATUS "scripted rewards run passed")
