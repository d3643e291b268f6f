# Input the console cannot read is an error of its own, exit 2, not an empty script:
#
#   cmake -DEXE=path/to/idletree -DWORK=scratch-dir -P run_console_input_test.cmake
cmake_minimum_required(VERSION 3.25)

foreach(v EXE WORK)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "run_console_input_test.cmake needs -D${v}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data" "${WORK}/scripts")
set(failures "")

# A directory named as the script: refused before the game starts.
execute_process(COMMAND "${EXE}" console --data-dir "${WORK}/data" "${WORK}/scripts"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
set(want "idletree console: cannot read '${WORK}/scripts': it is a directory\n")
if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT err STREQUAL want)
  string(APPEND failures "a directory as the script: exit ${rc}, stdout '${out}', stderr '${err}'; want 2 and ${want}\n")
endif()
if(EXISTS "${WORK}/data/LocalFile")
  string(APPEND failures "a directory as the script: the game started\n")
endif()

# Standard input that fails at the first read (a directory behind it).
execute_process(COMMAND "${EXE}" console --data-dir "${WORK}/data" --clock 2026-01-05T10:00:00
  INPUT_FILE "${WORK}/scripts"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
set(want "idletree console: cannot read standard input: Is a directory\n")
if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT err STREQUAL want)
  string(APPEND failures "a directory as standard input: exit ${rc}, stdout '${out}', stderr '${err}'; want 2 and ${want}\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
