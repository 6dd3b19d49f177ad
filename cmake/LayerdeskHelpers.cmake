# Shared CMake helpers: platform stand-in libraries, app modules and QtTest executables.

# ld_platform_library(NAME <target> [LIBS <deps...>])
# A shared library from every source of the calling folder, with a generated
# <name>_export.h and the folder as its public include path.
function(ld_platform_library)
  cmake_parse_arguments(ARG "" "NAME" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${ARG_NAME} SHARED ${sources})
  add_library(Lumivane::${ARG_NAME} ALIAS ${ARG_NAME})
  string(TOLOWER ${ARG_NAME} lower)
  generate_export_header(${ARG_NAME} BASE_NAME ${lower}
    EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/${lower}_export.h)
  target_include_directories(${ARG_NAME} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}>)
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LIBS})
  set_target_properties(${ARG_NAME} PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  # The types of the binary interface, which the ABI test (tests/abi) reads with abidw;
  # the code is the same with or without them.
  if(LAYERDESK_LIBRARY_DEBUG_INFO AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${ARG_NAME} PRIVATE -g)
  endif()
endfunction()

# ld_app_module(NAME <target> [LIBS <deps...>])
# A static library of one layerdesk subsystem from the sources of the calling folder.
function(ld_app_module)
  cmake_parse_arguments(ARG "" "NAME" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/app)
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LIBS})
endfunction()

# ld_add_qtest(NAME <name> SOURCES <files...> [LIBS <deps...>] [GUI])
# One QtTest executable registered with CTest; GUI tests run on the offscreen platform.
function(ld_add_qtest)
  cmake_parse_arguments(ARG "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  target_link_libraries(${ARG_NAME} PRIVATE Qt5::Test ${ARG_LIBS})
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
  # Each test keeps the program's user settings (recent projects) in a folder of its own.
  set(env "QT_QPA_PLATFORM=offscreen" "LANG=C.UTF-8"
      "XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.config")
  set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# ld_add_x11_qtest(NAME <name> SOURCES <files...> [LIBS <deps...>])
# One QtTest executable run in a real X window under Xvfb (tests/common/run_x11.sh), driven
# with xdotool; skipped (77) where no X server can be started. One X test runs at a time.
function(ld_add_x11_qtest)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  target_link_libraries(${ARG_NAME} PRIVATE Qt5::Test ${ARG_LIBS})
  add_test(NAME ${ARG_NAME}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/common/run_x11.sh $<TARGET_FILE:${ARG_NAME}>)
  set(env "LANG=C.UTF-8" "XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.config")
  set_tests_properties(${ARG_NAME} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RESOURCE_LOCK xvfb
    ENVIRONMENT "${env}")
endfunction()
