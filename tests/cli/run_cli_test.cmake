# Runs idletree with bad input and checks that it says so clearly, exits with the right status and
# loses nothing.
#
#   cmake -DEXE=path/to/idletree -DCASE=name -DWORK=scratch-dir [-DXVFB_RUN=xvfb-run] -P run_cli_test.cmake
#
# Usage errors exit 2, failures at run time exit 1; the message is on standard error.
cmake_minimum_required(VERSION 3.25)

foreach(v EXE CASE WORK)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "run_cli_test.cmake needs -D${v}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# Runs without --data-dir stay out of the home directory.
set(ENV{XDG_DATA_HOME} "${WORK}/xdg")
set(failures "")

# Runs the program with the given words (and standard input from INPUT when set) and checks its
# exit status and that standard error matches every regular expression in ERR.
function(expect_run)
  cmake_parse_arguments(R "" "RC;INPUT" "PREFIX;ARGS;ERR" ${ARGN})
  set(input "")
  if(R_INPUT)
    set(input INPUT_FILE "${R_INPUT}")
  endif()
  # xvfb-run can lose a race for a display with other X servers starting on the machine; its own
  # failures are retried, the program's never.
  foreach(attempt RANGE 1 5)
    execute_process(COMMAND ${R_PREFIX} "${EXE}" ${R_ARGS} ${input}
      OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 100)
    if(NOT R_PREFIX OR NOT err MATCHES "xvfb-run: error")
      break()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1)
  endforeach()
  string(REPLACE ";" " " shown "${R_ARGS}")
  if(NOT rc STREQUAL R_RC)
    string(APPEND failures "\n'${shown}': exit status ${rc}, expected ${R_RC}; standard error:\n${err}")
  endif()
  foreach(want ${R_ERR})
    if(NOT err MATCHES "${want}")
      string(APPEND failures "\n'${shown}': standard error does not match '${want}':\n${err}")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
  set(last_out "${out}" PARENT_SCOPE)
endfunction()

# Fails unless the file holds exactly `expected`.
function(expect_file path expected)
  if(NOT EXISTS "${path}")
    string(APPEND failures "\n${path} is missing")
  else()
    file(READ "${path}" actual)
    if(NOT actual STREQUAL expected)
      string(APPEND failures "\n${path} changed:\n${actual}")
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(usage "Usage: idletree")
file(WRITE "${WORK}/empty.console" "")

if(CASE STREQUAL "usage")
  # Words the program does not know, flags without their values, values it cannot use.
  expect_run(ARGS --bogus RC 2 ERR "unknown flag '--bogus'" "${usage}")
  expect_run(ARGS console -x RC 2 ERR "unknown flag '-x'")
  expect_run(ARGS frobnicate RC 2 ERR "unknown command 'frobnicate'" "${usage}")
  expect_run(ARGS console --data-dir RC 2 ERR "--data-dir needs a directory")
  expect_run(ARGS console --data-dir --seed 3 RC 2 ERR "--data-dir needs a directory")
  expect_run(ARGS console --clock RC 2 ERR "--clock needs a time")
  expect_run(ARGS --clock 2026-02-30T00:00:00 console RC 2 ERR "--clock: .*day 30 does not exist")
  expect_run(ARGS console --seed RC 2 ERR "--seed needs a number")
  expect_run(ARGS console --seed -1 RC 2 ERR "--seed needs a whole number")
  expect_run(ARGS play --frames 0 RC 2 ERR "--frames needs a whole number from 1")
  expect_run(ARGS save frob RC 2 ERR "idletree save: unknown subcommand 'frob'")
  expect_run(ARGS console a.console b.console RC 2 ERR "one script at most")
  expect_run(ARGS console "${WORK}/missing.console" RC 2 ERR "cannot read")
  # ... and a script that is not there makes no data directory.
  expect_run(ARGS console --data-dir "${WORK}/never-made" "${WORK}/missing.console" RC 2 ERR "cannot read")
  if(EXISTS "${WORK}/never-made")
    string(APPEND failures "\na missing script still made the data directory")
  endif()
  # A save key DES cannot use stops the game before it starts without its saves.
  expect_run(PREFIX ${CMAKE_COMMAND} -E env IDLETREE_SAVE_KEY=abc ARGS console --data-dir "${WORK}/badkey" "${WORK}/empty.console"
    RC 1 ERR "the save key from IDLETREE_SAVE_KEY is not 8 bytes long: the game does not start")
  # A flag another subcommand reads is an error, not ignored.
  expect_run(ARGS console --key abcdefgh RC 2 ERR "--key is not a flag of console \\(it is one of save\\)")
  expect_run(ARGS play --script RC 2 ERR "--script needs a file" "${usage}")
  expect_run(ARGS play --data-dir "${WORK}/play" --script "${WORK}/missing.play" RC 2 ERR "cannot read the script")
  expect_run(ARGS play --data-dir "${WORK}/play" --script a.play script b.play RC 2 ERR "one script at most")
  # play's help teaches its script language too.
  expect_run(ARGS play --help RC 0)
  if(NOT last_out MATCHES "--script FILE" OR NOT last_out MATCHES "screenshot FILE +a PNG")
    string(APPEND failures "\n'play --help' does not print the play script's steps:\n${last_out}")
  endif()
  # None of them started the game.
  file(GLOB_RECURSE saves "${WORK}/*.txt")
  if(saves)
    string(APPEND failures "\nusage errors wrote saves: ${saves}")
  endif()

elseif(CASE STREQUAL "data_dir")
  # A data directory that cannot be made: a plain file stands where a directory should be (root
  # may write anywhere, so permissions cannot make this case).
  file(WRITE "${WORK}/file" "keep me\n")
  expect_run(ARGS console --data-dir "${WORK}/file/data" "${WORK}/empty.console"
             RC 1 ERR "data directory '[^']*file/data' cannot be used: .*file")
  expect_run(ARGS console --data-dir "${WORK}/file" "${WORK}/empty.console"
             RC 1 ERR "data directory '[^']*file' cannot be used")
  # The data directory is there but the game's own directory inside it cannot be made.
  file(MAKE_DIRECTORY "${WORK}/data")
  file(WRITE "${WORK}/data/LocalFile" "keep me too\n")
  expect_run(ARGS console --data-dir "${WORK}/data" "${WORK}/empty.console"
             RC 1 ERR "data directory '[^']*data' cannot be used: .*LocalFile")
  expect_file("${WORK}/file" "keep me\n")
  expect_file("${WORK}/data/LocalFile" "keep me too\n")

elseif(CASE STREQUAL "settings_not_json")
  # A settings file that is not JSON is kept aside as it was, the defaults are used, and the log
  # says so once.
  set(bad "{\"Setting.Language\": \"English\", oops\n")
  file(WRITE "${WORK}/data/settings.json" "${bad}")
  file(WRITE "${WORK}/read.console" "setting Setting.Language\nwait 6\n")
  expect_run(ARGS console --data-dir "${WORK}/data" --clock 2026-01-05T10:00:00 "${WORK}/read.console" RC 0)
  if(NOT last_out STREQUAL "ChineseSimplified\n")
    string(APPEND failures "\nthe defaults were not used; the console printed:\n${last_out}")
  endif()
  file(GLOB aside "${WORK}/data/settings.json.corrupt-*")
  list(LENGTH aside n)
  if(NOT n EQUAL 1)
    string(APPEND failures "\nexpected one settings.json.corrupt-* file, found: ${aside}")
  else()
    expect_file("${aside}" "${bad}")
  endif()
  file(READ "${WORK}/data/LocalFile/Log/idletree.log" log)
  string(REPLACE ";" "," log "${log}")  # a list separator inside a line would split it
  string(REGEX MATCHALL "[^\n]*settings.json[^\n]*damaged[^\n]*" lines "${log}")
  list(LENGTH lines n)
  if(NOT n EQUAL 1)
    string(APPEND failures "\nexpected one log line about the damaged settings, found ${n}:\n${log}")
  endif()
  # The game carried on and saved.
  if(NOT EXISTS "${WORK}/data/LocalFile/dataFile/GlobalMgr.txt")
    string(APPEND failures "\nthe game did not save after using the default settings")
  endif()

  # Saves made with another key: settings the game cannot read (not JSON, or a key that is not
  # text) would leave it the built-in key, so it does not start and the saves stay as they are.
  file(WRITE "${WORK}/save.console" "save\n")
  set(ENV{IDLETREE_SAVE_KEY} "Other123")
  expect_run(ARGS console --data-dir "${WORK}/keyed" --clock 2026-01-05T10:00:00 "${WORK}/save.console" RC 0)
  unset(ENV{IDLETREE_SAVE_KEY})
  file(READ "${WORK}/keyed/LocalFile/dataFile/GlobalMgr.txt" keyedSave)
  foreach(settings "{\"Save.DesKey\": \"Other123\", oops" "{\"Save.DesKey\": 12345678}")
    file(WRITE "${WORK}/keyed/settings.json" "${settings}")
    expect_run(ARGS console --data-dir "${WORK}/keyed" --clock 2026-01-05T10:00:00 "${WORK}/save.console"
               RC 1 ERR "settings\\.json' cannot be used" "does not open with the built-in key" "does not start")
    expect_file("${WORK}/keyed/LocalFile/dataFile/GlobalMgr.txt" "${keyedSave}")
    expect_file("${WORK}/keyed/settings.json" "${settings}")
  endforeach()
  # A key forgotten: no settings at all, or another key in the environment. When no save file opens
  # with the key in force, the game does not start either; with the right key it does.
  file(REMOVE "${WORK}/keyed/settings.json")
  expect_run(ARGS console --data-dir "${WORK}/keyed" --clock 2026-01-05T10:00:00 "${WORK}/save.console"
             RC 1 ERR "no save file in '[^']*dataFile' opens with the save key from the built-in key" "does not start")
  set(ENV{IDLETREE_SAVE_KEY} "Wrong123")
  expect_run(ARGS console --data-dir "${WORK}/keyed" --clock 2026-01-05T10:00:00 "${WORK}/save.console"
             RC 1 ERR "opens with the save key from IDLETREE_SAVE_KEY")
  expect_file("${WORK}/keyed/LocalFile/dataFile/GlobalMgr.txt" "${keyedSave}")
  file(GLOB aside "${WORK}/keyed/LocalFile/dataFile/*corrupt*")
  if(aside)
    string(APPEND failures "\nsaves were set aside: ${aside}")
  endif()
  set(ENV{IDLETREE_SAVE_KEY} "Other123")
  expect_run(ARGS console --data-dir "${WORK}/keyed" --clock 2026-01-05T10:00:00 "${WORK}/save.console" RC 0)
  unset(ENV{IDLETREE_SAVE_KEY})

elseif(CASE STREQUAL "font_not_font")
  # The setting names a text file: the window does not open, the message names the setting and
  # the font package, and nothing is written over.
  if(NOT XVFB_RUN)
    message(FATAL_ERROR "font_not_font needs -DXVFB_RUN")
  endif()
  # As in the window smoke test: the GL driver's lifelong allocations cannot be suppressed.
  set(ENV{ASAN_OPTIONS} "detect_leaks=0")
  set(ENV{LIBGL_ALWAYS_SOFTWARE} "1")
  set(ENV{SDL_AUDIODRIVER} "dummy")
  file(WRITE "${WORK}/notafont.ttf" "this is not a font\n")
  set(settings "{\"UI.FontFile\": \"${WORK}/notafont.ttf\"}")
  file(WRITE "${WORK}/data/settings.json" "${settings}")
  expect_run(PREFIX ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
             ARGS play --data-dir "${WORK}/data" --frames 5
             RC 1 ERR "UI\\.FontFile" "is not a font" "fonts-wqy-microhei")
  expect_file("${WORK}/data/settings.json" "${settings}")
  expect_file("${WORK}/notafont.ttf" "this is not a font\n")
  file(GLOB_RECURSE saves "${WORK}/data/LocalFile/dataFile/*.txt")
  if(saves)
    string(APPEND failures "\nthe game saved although it could not start: ${saves}")
  endif()

else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()

if(failures)
  message("${failures}")
  message(FATAL_ERROR "cli case ${CASE} failed")
endif()
message(STATUS "cli case ${CASE}: as expected")
