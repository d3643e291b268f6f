# Script tests of `idletree save`: each case runs the built executable in a fresh directory of its
# own and compares its standard output, standard error and exit status (SaveToolCases.cmake).
set(IDLETREE_SAVETOOL_CASES
  usage
  roundtrip
  encode_errors
  decode_errors
  key_sources
  check_empty
  check_good
  check_damaged
  check_repairs
  transfer_roundtrip
  transfer_refused)

foreach(case ${IDLETREE_SAVETOOL_CASES})
  add_test(NAME savetool.${case}
    COMMAND ${CMAKE_COMMAND}
      -DEXE=$<TARGET_FILE:idletree>
      -DCASE=${case}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/savetool-work/${case}
      -P ${CMAKE_CURRENT_LIST_DIR}/SaveToolCases.cmake)
endforeach()
