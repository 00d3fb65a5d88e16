# One target that carries the build settings; every library, test and the program link it.
add_library(pw_settings INTERFACE)
target_compile_features(pw_settings INTERFACE cxx_std_20)
target_compile_options(pw_settings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Woverloaded-virtual -Wcast-qual -Wconversion)
target_compile_definitions(pw_settings INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  QT_NO_FOREACH
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_CAST_FROM_BYTEARRAY
  QT_DISABLE_DEPRECATED_UP_TO=0x060400)
if(PW_WERROR)
  target_compile_options(pw_settings INTERFACE -Werror)
  target_compile_definitions(pw_settings INTERFACE _GLIBCXX_ASSERTIONS)
endif()
target_include_directories(pw_settings INTERFACE ${PROJECT_SOURCE_DIR})

# pw_add_library(NAME SOURCES ... LIBS ...)
function(pw_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC pw_settings ${ARG_LIBS})
endfunction()
