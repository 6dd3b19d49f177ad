# cmake -P installtest.cmake with BUILD_DIR, EXAMPLE_DIR, WORK_DIR, BUILD_TYPE, CXX_COMPILER,
# CXX_FLAGS, LINKER_FLAGS, PKG_CONFIG (may be empty or NOTFOUND) and WITH_LAYERDESK.

# run(<what> <command...>): runs a command, stops the test with its output when it fails,
# and leaves what it printed in `run_output`.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${ARGN}\n${out}\n${err}")
  endif()
  message(STATUS "${what}: ok")
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(expect_file path)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
# The prefix as a regular expression that matches it literally.
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" prefix_re "${prefix}")
set(device ${WORK_DIR}/device.bin)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --config ${BUILD_TYPE})
foreach(path
    bin/stashctl lib/libstashhandle.so lib/libLZMA.so lib/libdatamodel.so lib/libprotocol.so
    lib/libserializer.so include/stashhandle/stashhandler.h
    include/stashhandle/stashhandle_export.h include/protocol/simulateddevice.h
    include/datamodel/sourcedata.h lib/cmake/stashhandle/stashhandleConfig.cmake
    lib/pkgconfig/stashhandle.pc share/man/man1/stashctl.1
    share/bash-completion/completions/stashctl)
  expect_file(${prefix}/${path})
endforeach()

# The host program against the CMake package; nothing of the build tree is on its paths.
run("configure examples/hostprogram" ${CMAKE_COMMAND} -S ${EXAMPLE_DIR} -B ${WORK_DIR}/host
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
  "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
run("build examples/hostprogram" ${CMAKE_COMMAND} --build ${WORK_DIR}/host)
run("hostprogram" ${WORK_DIR}/host/hostprogram ${device})
if(NOT run_output MATCHES "read back: Hello from the host program")
  message(FATAL_ERROR "hostprogram did not read its section back:\n${run_output}")
endif()
run("ldd hostprogram" ldd ${WORK_DIR}/host/hostprogram)
if(NOT run_output MATCHES "libstashhandle[^\n]*=> ${prefix_re}/lib/" OR run_output MATCHES "not found")
  message(FATAL_ERROR "hostprogram does not take stashhandle from the prefix:\n${run_output}")
endif()

# The installed stashctl finds its libraries and LZMA in the prefix and reads the device.
run("installed stashctl inspect" ${prefix}/bin/stashctl inspect --json ${device})
if(NOT run_output MATCHES "\"FileType\": \"Greeting\"" OR NOT run_output MATCHES "\"ok\": true")
  message(FATAL_ERROR "stashctl inspect does not show the host's section:\n${run_output}")
endif()

# The same host program against the pkg-config file.
if(PKG_CONFIG)
  set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
  run("pkg-config" ${PKG_CONFIG} --cflags --libs stashhandle)
  separate_arguments(pc_flags UNIX_COMMAND "${run_output}")
  separate_arguments(extra_flags UNIX_COMMAND "${CXX_FLAGS} ${LINKER_FLAGS}")
  run("build hostprogram with pkg-config" ${CXX_COMPILER} -std=c++17 -fPIC ${extra_flags}
    ${EXAMPLE_DIR}/main.cpp ${pc_flags} -Wl,-rpath,${prefix}/lib -o ${WORK_DIR}/host-pc)
  file(REMOVE ${device})
  run("hostprogram (pkg-config)" ${WORK_DIR}/host-pc ${device})

  # Every installed header compiles on its own paths: none includes a header left out.
  file(GLOB_RECURSE headers RELATIVE ${prefix}/include ${prefix}/include/*.h)
  set(all_headers "")
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    string(APPEND all_headers "#include \"${name}\"\n")
  endforeach()
  file(WRITE ${WORK_DIR}/allheaders.cpp "${all_headers}")
  run("compile every installed header" ${CXX_COMPILER} -std=c++17 -fPIC -fsyntax-only
    ${pc_flags} ${WORK_DIR}/allheaders.cpp)
endif()

# layerdesk starts from the prefix: its libraries resolve there, its menu entry names it.
if(WITH_LAYERDESK)
  expect_file(${prefix}/share/icons/hicolor/256x256/apps/layerdesk.png)
  expect_file(${prefix}/share/applications/layerdesk.desktop)
  expect_file(${prefix}/share/metainfo/com.orvella.layerdesk.metainfo.xml)
  # The entry as installed, with the program's full path, is still a valid one.
  find_program(desktop_file_validate desktop-file-validate)
  if(desktop_file_validate)
    run("desktop-file-validate" ${desktop_file_validate}
      ${prefix}/share/applications/layerdesk.desktop)
  endif()
  # The metainfo together with the entry it names, as a software centre reads them.
  find_program(appstreamcli appstreamcli)
  if(appstreamcli)
    run("appstreamcli validate-tree" ${appstreamcli} validate-tree --no-net ${prefix})
  endif()
  file(READ ${prefix}/share/applications/layerdesk.desktop entry)
  if(NOT entry MATCHES "\nExec=${prefix_re}/bin/layerdesk %F\n" OR NOT entry MATCHES "\nIcon=layerdesk\n"
      OR NOT entry MATCHES "\nMimeType=application/x-layerdesk-project;\n")
    message(FATAL_ERROR "layerdesk.desktop does not start the installed program:\n${entry}")
  endif()
  run("ldd layerdesk" ldd ${prefix}/bin/layerdesk)
  if(NOT run_output MATCHES "libLumivaneControls[^\n]*=> ${prefix_re}/bin/\\.\\./lib/"
      OR run_output MATCHES "not found")
    message(FATAL_ERROR "layerdesk does not find its libraries in the prefix:\n${run_output}")
  endif()

  # layerctl, its manual page and completion, and the project files' MIME type: once the
  # prefix's MIME database is built, the desktop names the type of a project by its name and
  # by its content alone (a private XDG_DATA_HOME; gio answers for xdg-mime).
  foreach(path bin/layerctl share/man/man1/layerctl.1 share/bash-completion/completions/layerctl
      share/mime/packages/layerdesk-project.xml)
    expect_file(${prefix}/${path})
  endforeach()
  file(WRITE ${WORK_DIR}/manifest.json
    "{\"layers\": [{\"type\": \"text\", \"text\": \"Hi\", \"font\": \"DejaVu Sans\"}]}")
  run("installed layerctl build" ${prefix}/bin/layerctl build ${WORK_DIR}/exported.pic
    ${WORK_DIR}/manifest.json)
  file(COPY_FILE ${WORK_DIR}/exported.pic ${WORK_DIR}/exported-without-extension)
  find_program(update_mime_database update-mime-database)
  find_program(xdg_mime xdg-mime)
  find_program(gio gio)
  if(NOT update_mime_database OR NOT xdg_mime OR NOT gio)
    message(FATAL_ERROR "shared-mime-info, xdg-utils and gio (libglib2.0-bin) are needed to "
      "check the MIME type")
  endif()
  run("update-mime-database" ${update_mime_database} ${prefix}/share/mime)
  foreach(file exported.pic exported-without-extension)
    run("xdg-mime query filetype ${file}" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${prefix}/share
      XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CURRENT_DESKTOP=GNOME
      ${xdg_mime} query filetype ${WORK_DIR}/${file})
    if(NOT run_output MATCHES "^application/x-layerdesk-project")
      message(FATAL_ERROR "xdg-mime does not name the project type of ${file}: ${run_output}")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE ${WORK_DIR})
