# pw_add_test(NAME [CORE|X11] SOURCES ... LIBS ... [ENV ...])
# One way to add a test: links the shared test main and support, runs offscreen in a UTF-8 locale.
# CORE: a test of the rules, on a QCoreApplication with no GUI support linked; X11: a window test
# whose whole run is on a private Xvfb server (X11TestMain.cpp); otherwise a window test on a
# QApplication with the widget helpers.
function(pw_add_test name)
  cmake_parse_arguments(ARG "CORE;X11" "" "SOURCES;LIBS;ENV" ${ARGN})
  if(ARG_CORE)
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
    target_link_libraries(${name} PRIVATE pw_settings pw_test_support ${ARG_LIBS})
  elseif(ARG_X11)
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/gui/X11TestMain.cpp)
    target_link_libraries(${name} PRIVATE pw_settings pw_test_x11 ${ARG_LIBS})
  else()
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/gui/GuiTestMain.cpp)
    target_link_libraries(${name} PRIVATE pw_settings pw_test_gui ${ARG_LIBS})
  endif()
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  # The environment is set by a script of its own that ctest runs after the discovered tests are
  # added: gtest_discover_tests would split the list into separate properties, and the tests
  # would keep only its first variable and the caller's locale.
  set(environment QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8 ${ARG_ENV})
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${script}"
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
