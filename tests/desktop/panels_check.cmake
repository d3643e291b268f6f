# A save with gold to spend (written by the console), then the window driven by the panels play
# script; the skills it bought are in the save the window left behind.
include(${CMAKE_CURRENT_LIST_DIR}/scripted_common.cmake)
scripted_start()
configure_file(${SCRIPT} ${WORK_DIR}/panels.play @ONLY)
set(CLOCK --clock 2026-01-05T10:00:00)

scripted_console(prepare "set record.isAutoAttack false\nset ZF.points 1000\nset ZF.best 1000\nset ZF.total 1000\nsave\n" out ${CLOCK})
scripted_window(panels.play ${CLOCK})
expect_shots(layer_zf)

scripted_console(read "get ZF.upg.1.owned\nget ZF.upg.2.owned\n" out ${CLOCK})
if(NOT out STREQUAL "true\ntrue\n")
  message(FATAL_ERROR "the skills bought in the window are not in the save: ${out}")
endif()
# Owned cards with a long first line: three towers' enhancements bought.
configure_file(${CMAKE_CURRENT_LIST_DIR}/owned.play ${WORK_DIR}/owned.play @ONLY)
scripted_console(towers "set record.mg_unl true\nset MG.unl true\nset MG.points 20\nbuy milestone MG\nbuy milestone MG\nbuy milestone MG\nsave\n" out ${CLOCK})
scripted_window(owned.play ${CLOCK})
expect_shots(owned_mg)
# Keys that scroll a list: a panel whose skills are nearly all owned, so Tab reaches few of them.
configure_file(${CMAKE_CURRENT_LIST_DIR}/scroll_keys.play ${WORK_DIR}/scroll_keys.play @ONLY)
set(owned "")
foreach(i RANGE 1 22)
  string(APPEND owned "set ZF.upg.${i}.owned true\n")
endforeach()
scripted_console(owned "${owned}set JX.milestone.0.owned true\nset JX.milestone.1.owned true\nset EM.upg.1.owned true\nset JX.upg.5.owned true\nset ZF.points 1\nsave\n" out ${CLOCK})
scripted_window(scroll_keys.play ${CLOCK})
# Tab after the last card of the order is bought: a fresh directory with one skill owned and
# gold for the next one only.
file(REMOVE_RECURSE ${WORK_DIR}/data)
configure_file(${CMAKE_CURRENT_LIST_DIR}/focus_wrap.play ${WORK_DIR}/focus_wrap.play @ONLY)
scripted_console(wrap "set record.isAutoAttack false\nset ZF.points 12\nset ZF.best 12\nset ZF.total 12\nset ZF.upg.1.owned true\nsave\n" out ${CLOCK})
scripted_window(focus_wrap.play ${CLOCK})
# A damaged save and its damaged backup: the notice at start-up names both, fits its box, and
# Escape closes it as its one button does.
file(REMOVE_RECURSE ${WORK_DIR}/data)
file(WRITE ${WORK_DIR}/data/LocalFile/dataFile/GlobalMgr.txt "not a save")
file(WRITE ${WORK_DIR}/data/LocalFile/dataFile/GlobalMgr.txt.bak "0123456789ABCDEF")
configure_file(${CMAKE_CURRENT_LIST_DIR}/notice.play ${WORK_DIR}/notice.play @ONLY)
scripted_window(notice.play ${CLOCK})
expect_shots(notice)
message(STATUS "scripted panels run passed")
