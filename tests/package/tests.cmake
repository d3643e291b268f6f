# The installed game: `cmake --install` of this build into a scratch DESTDIR, then the installed
# binary, moved elsewhere, runs on the installed assets alone.
add_test(NAME package.install
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DVERSION=${PROJECT_VERSION}
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/package/install
          -P ${CMAKE_CURRENT_LIST_DIR}/run_install_test.cmake)
set_tests_properties(package.install PROPERTIES LABELS package TIMEOUT 120)
