# Installs a build into a scratch DESTDIR, checks the installed files, copies the installed tree
# somewhere else (the binary must find its assets relative to itself, not by a compiled-in path)
# and runs it there with IDLETREE_ASSETS unset.
#
#   cmake -DBUILD=build-dir -DVERSION=x.y.z -DWORK=scratch-dir -P run_install_test.cmake
cmake_minimum_required(VERSION 3.25)

foreach(v BUILD VERSION WORK)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "run_install_test.cmake needs -D${v}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
unset(ENV{IDLETREE_ASSETS})
set(ENV{XDG_DATA_HOME} "${WORK}/xdg")
set(failures "")

set(ENV{DESTDIR} "${WORK}/dest")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix /usr
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
unset(ENV{DESTDIR})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

set(root "${WORK}/dest/usr")
foreach(f bin/idletree
          share/idletree/DataTables/UIForm.txt
          share/idletree/Configs/DefaultConfig.txt
          share/idletree/Localization/ChineseSimplified/Default.txt
          share/applications/idletree.desktop
          share/icons/hicolor/256x256/apps/idletree.png
          share/man/man6/idletree.6)
  if(NOT EXISTS "${root}/${f}")
    string(APPEND failures "\nnot installed: ${f}")
  endif()
endforeach()
if(EXISTS "${root}/share/icons/hicolor/256x256/apps/idletree.png")
  file(READ "${root}/share/icons/hicolor/256x256/apps/idletree.png" head LIMIT 24 HEX)
  # The PNG signature, then the header chunk's width and height: 256 × 256.
  if(NOT head MATCHES "^89504e470d0a1a0a0000000d49484452000001000000010+$")
    string(APPEND failures "\nthe icon is not a 256x256 PNG: ${head}")
  endif()
endif()
if(EXISTS "${root}/share/applications/idletree.desktop")
  file(READ "${root}/share/applications/idletree.desktop" desktop)
  foreach(want "\nName=Idle Tree\n" "\nExec=idletree play\n" "\nIcon=idletree\n" "\nCategories=Game;")
    string(FIND "${desktop}" "${want}" at)
    if(at LESS 0)
      string(APPEND failures "\nthe desktop entry lacks '${want}'")
    endif()
  endforeach()
endif()
if(EXISTS "${root}/share/man/man6/idletree.6")
  file(READ "${root}/share/man/man6/idletree.6" man)
  if(NOT man MATCHES "\\.TH IDLETREE \"6\"" OR NOT man MATCHES "console")
    string(APPEND failures "\nthe man page is not the program's help:\n${man}")
  endif()
endif()

# Moved away from where it was installed, with the source tree's assets still on the disk: what
# it reads must come from the moved tree.
file(COPY "${root}/" DESTINATION "${WORK}/moved")
set(exe "${WORK}/moved/bin/idletree")

execute_process(COMMAND "${exe}" --version
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 30)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "idletree ${VERSION}\n")
  string(APPEND failures "\n--version: exit ${rc}, output '${out}', error '${err}'")
endif()

file(WRITE "${WORK}/script.console" "set record.isAutoAttack false\ntap\nframes 10\nui GameUIForm txt_level\n")
execute_process(COMMAND "${exe}" console --data-dir "${WORK}/data" --clock 2026-01-01T08:00:00
                        "${WORK}/script.console"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "第1层\n")
  string(APPEND failures "\nconsole: exit ${rc}, output '${out}', error:\n${err}")
endif()

# Take a table out of the moved tree: the start now fails and names that tree, so the run above
# did read it (and not the source tree's copy).
file(REMOVE "${WORK}/moved/share/idletree/DataTables/UIForm.txt")
execute_process(COMMAND "${exe}" console --data-dir "${WORK}/data2" "${WORK}/script.console"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
string(FIND "${err}" "${WORK}/moved/share/idletree/DataTables/UIForm.txt" named)
if(rc EQUAL 0 OR named LESS 0)
  string(APPEND failures "\nconsole without UIForm.txt: exit ${rc}, output '${out}', error:\n${err}")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
