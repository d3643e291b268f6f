# The simulator from the command line: a short run leaves its three files, a bad flag is a usage
# error, the player's own save is only read, and outputs that cannot be written stop the run first.
foreach(case run usage save_untouched damaged_save stopped outputs)
  add_test(NAME sim.${case}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:idletree> -DCASE=${case}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/sim/${case}
            -P ${CMAKE_CURRENT_LIST_DIR}/sim_check.cmake)
  set_tests_properties(sim.${case} PROPERTIES
    ENVIRONMENT "IDLETREE_ASSETS=${IDLETREE_SOURCE_ASSETS}"
    LABELS sim TIMEOUT 300)
endforeach()

# The bot and the record are built into the unit tests too: they run on the game library.
if(TARGET test_sim)
  target_sources(test_sim PRIVATE ${PROJECT_SOURCE_DIR}/src/app/sim/SimBot.cpp
                                  ${PROJECT_SOURCE_DIR}/src/app/sim/SimRecord.cpp)
  target_include_directories(test_sim PRIVATE ${PROJECT_SOURCE_DIR}/src)
endif()
