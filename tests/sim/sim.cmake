# The simulator from the command line: a short run leaves its three files, a bad flag is a usage
# error, and the player's own save is only read.
foreach(case run usage save_untouched damaged_save stopped)
  add_test(NAME sim.${case}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:idletree> -DCASE=${case}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/sim/${case}
            -P ${CMAKE_CURRENT_LIST_DIR}/sim_check.cmake)
  set_tests_properties(sim.${case} PROPERTIES
    ENVIRONMENT "IDLETREE_ASSETS=${IDLETREE_SOURCE_ASSETS}"
    LABELS sim TIMEOUT 300)
endforeach()
