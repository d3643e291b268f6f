# Runs one console script and compares what it printed with what it should print.
#
#   cmake -DEXE=path/to/idletree -DSCRIPT=dir/NAME.console -DWORK=scratch-dir [-DEMPTY_ASSETS=ON]
#         -P run_console_test.cmake
#
# Beside NAME.console:
#   NAME.out             standard output, exactly (required; empty for none)
#   NAME.err             the script fails: exit status 1 and this "error: LINE: ..." line on
#                        standard error. A line ending in "..." matches any line it starts.
#                        Without it the script must exit 0 with no error line.
#   NAME.after.console   run next, as a new process on the same data directory, to see what the
#   NAME.after.out       files hold (nothing saved by an error, a save that read back). Exit 0.
#   NAME.env             VAR=VALUE lines: the environment of the first run only (the after run
#                        has the usual one).
# Every run gets the same data directory (fresh for the first), wall clock and seed.
cmake_minimum_required(VERSION 3.25)

foreach(v EXE SCRIPT WORK)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "run_console_test.cmake needs -D${v}=...")
  endif()
endforeach()

set(CLOCK "2026-01-05T10:00:00")
set(SEED 7)
get_filename_component(dir "${SCRIPT}" DIRECTORY)
get_filename_component(file "${SCRIPT}" NAME)
string(REGEX REPLACE "\\.console$" "" name "${file}")
set(base "${dir}/${name}")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
if(EMPTY_ASSETS)
  # No data tables, no font: the start-up chain cannot get past its preload.
  file(MAKE_DIRECTORY "${WORK}/empty-assets")
  set(ENV{IDLETREE_ASSETS} "${WORK}/empty-assets")
endif()

find_program(DIFF diff)
set(failures "")

# Compares a text with the contents of a file; a mismatch is shown as a diff.
function(compare_text what expected_file actual)
  if(EXISTS "${expected_file}")
    file(READ "${expected_file}" expected)
  else()
    set(expected "")
  endif()
  if(NOT actual STREQUAL expected)
    get_filename_component(leaf "${expected_file}" NAME)
    set(actual_file "${WORK}/${leaf}.actual")
    file(WRITE "${actual_file}" "${actual}")
    set(shown "")
    if(DIFF)
      execute_process(COMMAND ${DIFF} -u "${expected_file}" "${actual_file}" OUTPUT_VARIABLE shown)
    else()
      set(shown "expected:\n${expected}\nactual:\n${actual}\n")
    endif()
    set(failures "${failures}\n${what} differs (- expected, + actual):\n${shown}" PARENT_SCOPE)
  endif()
endfunction()

# The "error:" lines of a standard error text, one per line.
function(error_lines text out)
  string(REGEX MATCHALL "(^|\n)error:[^\n]*" found "${text}")
  set(lines "")
  foreach(l ${found})
    string(REGEX REPLACE "^\n" "" l "${l}")
    list(APPEND lines "${l}")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(run_script script out_file err_file)
  execute_process(
    COMMAND "${EXE}" console --data-dir "${WORK}/data" --clock "${CLOCK}" --seed "${SEED}" "${script}"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  get_filename_component(leaf "${script}" NAME)
  compare_text("standard output of ${leaf}" "${out_file}" "${out}")
  # A message may hold semicolons, which would split it as a list item: compared in a stand-in.
  string(REPLACE ";" "<semicolon>" plain_err "${err}")
  error_lines("${plain_err}" errors)
  if(err_file AND EXISTS "${err_file}")
    file(READ "${err_file}" want)
    string(STRIP "${want}" want)
    string(REPLACE ";" "<semicolon>" want "${want}")
    set(ok FALSE)
    list(LENGTH errors count)
    if(count EQUAL 1)
      if(want MATCHES "\\.\\.\\.$")
        string(REGEX REPLACE "\\.\\.\\.$" "" prefix "${want}")
        string(FIND "${errors}" "${prefix}" at)
        if(at EQUAL 0)
          set(ok TRUE)
        endif()
      elseif(errors STREQUAL want)
        set(ok TRUE)
      endif()
    endif()
    if(NOT ok)
      set(failures "${failures}\n${leaf}: expected on standard error\n  ${want}\nbut it wrote\n${err}\n")
    endif()
    if(NOT rc EQUAL 1)
      set(failures "${failures}\n${leaf}: exit status ${rc}, expected 1\n")
    endif()
  else()
    if(NOT rc EQUAL 0)
      set(failures "${failures}\n${leaf}: exit status ${rc}, expected 0; standard error:\n${err}\n")
    elseif(errors)
      set(failures "${failures}\n${leaf}: unexpected error on standard error:\n${err}\n")
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(env_names "")
if(EXISTS "${base}.env")
  file(STRINGS "${base}.env" env_lines)
  foreach(l ${env_lines})
    if(l MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.*)$")
      set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
      list(APPEND env_names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()
run_script("${SCRIPT}" "${base}.out" "${base}.err")
foreach(n ${env_names})
  unset(ENV{${n}})
endforeach()
if(EXISTS "${base}.after.console")
  run_script("${base}.after.console" "${base}.after.out" "")
endif()

if(failures)
  # Plain message() keeps the diff as it is; FATAL_ERROR would rewrap it.
  message("${failures}")
  message(FATAL_ERROR "console script ${name} failed")
endif()
message(STATUS "console script ${name}: as expected")
