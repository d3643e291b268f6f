# Runs the window for 60 frames under Xvfb and checks its screenshot: a PNG that is not blank, of
# the main screen, with the level label drawn in Chinese with every glyph present.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(shot ${WORK_DIR}/shot.png)

# The OpenGL driver keeps a few allocations for the life of the process in code built without frame
# pointers, so their stacks cannot be matched by a suppression; leaks of our own code are caught by
# the unit tests, which run with leak checking.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
# A software renderer, so the test runs on machines without a GPU.
set(ENV{LIBGL_ALWAYS_SOFTWARE} "1")
# No audio device on the test machine: the game must run silent.
set(ENV{SDL_AUDIODRIVER} "dummy")

execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${IDLETREE} play --data-dir ${WORK_DIR}/data
          --frames 60 --screenshot ${shot}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "idletree play exited with ${rc}\n${out}\n${err}")
endif()
if(NOT EXISTS ${shot})
  message(FATAL_ERROR "no screenshot was written\n${err}")
endif()
file(SIZE ${shot} png_size)
if(png_size LESS 2000)
  message(FATAL_ERROR "the screenshot is only ${png_size} bytes: a blank picture")
endif()
file(READ ${shot} magic LIMIT 8 HEX)
if(NOT magic STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "the screenshot is not a PNG")
endif()

file(READ ${shot}.json report)
string(JSON colours GET "${report}" distinctColours)
if(colours LESS 50)
  message(FATAL_ERROR "the screenshot has only ${colours} colours: nothing was drawn")
endif()

# The main screen's level label, "第N层", drawn with the font's own glyphs.
string(JSON count LENGTH "${report}" texts)
set(level_found FALSE)
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON form GET "${report}" texts ${i} form)
    string(JSON widget GET "${report}" texts ${i} widget)
    if(form STREQUAL "GameUIForm" AND widget STREQUAL "txt_level")
      string(JSON text GET "${report}" texts ${i} text)
      string(JSON missing GET "${report}" texts ${i} missingGlyphs)
      if(NOT text MATCHES "^第[0-9]+层$")
        message(FATAL_ERROR "the level label reads '${text}'")
      endif()
      if(NOT missing EQUAL 0)
        message(FATAL_ERROR "the level label '${text}' lacks ${missing} glyphs")
      endif()
      set(level_found TRUE)
    endif()
  endforeach()
endif()
if(NOT level_found)
  message(FATAL_ERROR "the main screen's level label was not drawn\n${report}")
endif()
message(STATUS "screenshot ${shot}: ${colours} colours, level label drawn")
