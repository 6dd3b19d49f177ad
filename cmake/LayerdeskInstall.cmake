# Install rules of both deliverables, kept apart from the libraries' own lists.
#
#   cmake --install build --prefix P                         everything
#   cmake --install build --prefix P --component layerdesk   the program, its libraries,
#                                                            desktop entry, icon and AppStream
#                                                            metainfo
#   cmake --install build --prefix P --component stashhandle the library for host programs,
#                                                            its headers, CMake and pkg-config
#                                                            packages, and stashctl with its
#                                                            manual page
#
# layerctl (with the program) and stashctl (with the library) bring their manual pages and
# bash completions (share/bash-completion/completions, where bash-completion looks).
#
# Installed programs find their libraries through the run path $ORIGIN/../lib, and the
# libraries find each other and the run-time loaded LZMA library beside themselves, so a
# prefix works wherever it is copied.

include(CMakePackageConfigHelpers)

set(ld_install_cmakedir ${CMAKE_INSTALL_LIBDIR}/cmake/stashhandle)
set(ld_install_pkgconfigdir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH ld_bin_to_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})

# ld_install_runpath(<$ORIGIN-relative path> targets...): the run path written at install
# time. CMAKE_INSTALL_RPATH is read when a target is created, which was before this file.
function(ld_install_runpath path)
  foreach(target ${ARGN})
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "${path}")
    endif()
  endforeach()
endfunction()

# ld_public_headers(<target> <out-var>): the headers a user of the target needs: those
# that use its export macro, every header of its folder that they include (repeatedly),
# and the generated <name>_export.h. Private helpers of the folder stay out.
function(ld_public_headers target out)
  get_target_property(src ${target} SOURCE_DIR)
  get_target_property(bin ${target} BINARY_DIR)
  string(TOLOWER ${target} lower)
  string(TOUPPER ${target} upper)
  file(GLOB candidates ${src}/*.h)
  set(selected "")
  foreach(header ${candidates})
    file(STRINGS ${header} uses REGEX "${upper}_EXPORT[ \t]")
    if(uses)
      list(APPEND selected ${header})
    endif()
  endforeach()
  set(pending ${selected})
  while(pending)
    list(POP_FRONT pending header)
    file(STRINGS ${header} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+\"")
    foreach(line ${includes})
      string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" name "${line}")
      if(EXISTS ${src}/${name} AND NOT ${src}/${name} IN_LIST selected)
        list(APPEND selected ${src}/${name})
        list(APPEND pending ${src}/${name})
      endif()
    endforeach()
  endwhile()
  list(APPEND selected ${bin}/${lower}_export.h)
  set(${out} ${selected} PARENT_SCOPE)
endfunction()

# --- layerdesk -----------------------------------------------------------------------

if(TARGET layerdesk)
  ld_install_runpath("$ORIGIN/${ld_bin_to_lib}" layerdesk)
  ld_install_runpath("$ORIGIN" LumivaneControls control datamodel)
  install(TARGETS layerdesk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT layerdesk)
  foreach(lib LumivaneControls control datamodel)
    if(TARGET ${lib})
      install(TARGETS ${lib} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT layerdesk
        NAMELINK_SKIP)
    endif()
  endforeach()

  # The menu entry names the installed program by its full path, so it starts from any
  # prefix, also one that is not on PATH.
  install(CODE "
    set(ld_desktop_source \"${PROJECT_SOURCE_DIR}/app/resources/layerdesk.desktop\")
    set(ld_desktop_stage_dir \"${PROJECT_BINARY_DIR}/install-stage\")
    set(ld_bindir \"${CMAKE_INSTALL_BINDIR}\")
    set(ld_datadir \"${CMAKE_INSTALL_DATADIR}\")" COMPONENT layerdesk)
  install(CODE [[
    file(READ "${ld_desktop_source}" entry)
    set(program "${CMAKE_INSTALL_PREFIX}/${ld_bindir}/layerdesk")
    string(MD5 prefix_hash "${CMAKE_INSTALL_PREFIX}")
    set(ld_desktop_stage "${ld_desktop_stage_dir}/${prefix_hash}/layerdesk.desktop")
    string(REPLACE "\nExec=layerdesk" "\nExec=${program}" entry "${entry}")
    string(REPLACE "\nTryExec=layerdesk" "\nTryExec=${program}" entry "${entry}")
    file(WRITE "${ld_desktop_stage}" "${entry}")
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${ld_datadir}/applications"
      TYPE FILE FILES "${ld_desktop_stage}")
    ]] COMPONENT layerdesk)
  install(FILES ${PROJECT_SOURCE_DIR}/app/resources/res/osdimage/layerdesk.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps COMPONENT layerdesk)
  # The MIME type of the project files, which the menu entry names (update-mime-database
  # of the prefix's share/mime makes it known).
  install(FILES ${PROJECT_SOURCE_DIR}/app/resources/layerdesk-project.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages COMPONENT layerdesk)
  if(TARGET layerctl)
    ld_install_runpath("$ORIGIN/${ld_bin_to_lib}" layerctl)
    install(TARGETS layerctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT layerdesk)
    install(FILES ${PROJECT_SOURCE_DIR}/tools/layerctl/layerctl.1
      DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT layerdesk)
    install(FILES ${PROJECT_SOURCE_DIR}/tools/layerctl/layerctl.bash
      DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME layerctl
      COMPONENT layerdesk)
  endif()
  # What software centres show of the program (configured in app/resources).
  if(LD_METAINFO_FILE)
    install(FILES ${LD_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
      COMPONENT layerdesk)
  endif()
endif()

# --- stashhandle -----------------------------------------------------------------------

set(ld_stash_targets stashhandle datamodel protocol serializer)
set(ld_stash_complete TRUE)
foreach(target ${ld_stash_targets} LZMA)
  if(NOT TARGET ${target})
    set(ld_stash_complete FALSE)
  endif()
endforeach()

if(ld_stash_complete)
  ld_install_runpath("$ORIGIN" ${ld_stash_targets} LZMA)
  # One rule per library, each with its own include folder, all in one export set.
  foreach(target ${ld_stash_targets})
    ld_public_headers(${target} headers)
    install(TARGETS ${target} EXPORT stashhandleTargets
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT stashhandle
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT stashhandle
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT stashhandle
      INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${target})
    install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${target}
      COMPONENT stashhandle)
  endforeach()
  # Loaded at run time by name, like a plug-in: no link interface, no headers.
  install(TARGETS LZMA LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT stashhandle
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT stashhandle)

  install(EXPORT stashhandleTargets NAMESPACE stashhandle::
    DESTINATION ${ld_install_cmakedir} COMPONENT stashhandle)
  configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/stashhandleConfig.cmake.in
    ${PROJECT_BINARY_DIR}/install-stage/stashhandleConfig.cmake
    INSTALL_DESTINATION ${ld_install_cmakedir})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/install-stage/stashhandleConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/install-stage/stashhandleConfig.cmake
    ${PROJECT_BINARY_DIR}/install-stage/stashhandleConfigVersion.cmake
    DESTINATION ${ld_install_cmakedir} COMPONENT stashhandle)

  # The .pc file finds its prefix from its own place, so a copied prefix still works.
  file(RELATIVE_PATH ld_pc_to_prefix /${ld_install_pkgconfigdir} /)
  string(REGEX REPLACE "/$" "" ld_pc_to_prefix "${ld_pc_to_prefix}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/stashhandle.pc.in
    ${PROJECT_BINARY_DIR}/install-stage/stashhandle.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/install-stage/stashhandle.pc
    DESTINATION ${ld_install_pkgconfigdir} COMPONENT stashhandle)

  if(TARGET stashctl)
    ld_install_runpath("$ORIGIN/${ld_bin_to_lib}" stashctl)
    install(TARGETS stashctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT stashhandle)
    install(FILES ${PROJECT_SOURCE_DIR}/tools/stashctl/stashctl.1
      DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT stashhandle)
    install(FILES ${PROJECT_SOURCE_DIR}/tools/stashctl/stashctl.bash
      DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME stashctl
      COMPONENT stashhandle)
  endif()
endif()
