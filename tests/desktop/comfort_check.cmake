# Three runs of the window on one data directory: a new game (hint, help, focus, keys, a resize),
# a second start that must come back at that size with no hint, and a start over a stored size
# that fits no display, which must fall back to the default window.
include(${CMAKE_CURRENT_LIST_DIR}/scripted_common.cmake)
scripted_start()
foreach(script comfort comfort_again comfort_garbage)
  configure_file(${SCRIPT_DIR}/${script}.play ${WORK_DIR}/${script}.play @ONLY)
endforeach()

scripted_window(comfort.play)
expect_shots(hint help focus)
file(READ ${WORK_DIR}/data/settings.json settings)
string(JSON width GET "${settings}" Window.Width)
string(JSON height GET "${settings}" Window.Height)
if(NOT width EQUAL 600 OR NOT height EQUAL 900)
  message(FATAL_ERROR "closing did not store the window's size: ${settings}")
endif()

scripted_window(comfort_again.play)

# Too big for the 1280x1024 screen, then a height that is not a number.
string(JSON settings SET "${settings}" Window.Width 5000)
file(WRITE ${WORK_DIR}/data/settings.json "${settings}")
scripted_window(comfort_garbage.play)
file(READ ${WORK_DIR}/data/settings.json settings)
string(JSON settings SET "${settings}" Window.Width 700)
string(JSON settings SET "${settings}" Window.Height "\"tall\"")
file(WRITE ${WORK_DIR}/data/settings.json "${settings}")
scripted_window(comfort_garbage.play)
message(STATUS "comfort window runs passed")
