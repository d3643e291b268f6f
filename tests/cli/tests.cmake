# Bad input to the program: unknown words, missing values, a data directory that cannot be made,
# a settings file that is not JSON, a font file that is not a font.
foreach(case usage data_dir settings_not_json)
  add_test(NAME cli.${case}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:idletree> -DCASE=${case}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli/${case}
            -P ${CMAKE_CURRENT_LIST_DIR}/run_cli_test.cmake)
  set_tests_properties(cli.${case} PROPERTIES
    ENVIRONMENT "IDLETREE_ASSETS=${IDLETREE_SOURCE_ASSETS}"
    LABELS cli TIMEOUT 300)
endforeach()

find_program(IDLETREE_XVFB_RUN xvfb-run)
if(IDLETREE_XVFB_RUN)
  add_test(NAME cli.font_not_font
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:idletree> -DCASE=font_not_font
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli/font_not_font -DXVFB_RUN=${IDLETREE_XVFB_RUN}
            -P ${CMAKE_CURRENT_LIST_DIR}/run_cli_test.cmake)
  set_tests_properties(cli.font_not_font PROPERTIES
    ENVIRONMENT "IDLETREE_ASSETS=${IDLETREE_SOURCE_ASSETS}"
    LABELS cli TIMEOUT 120)
endif()
