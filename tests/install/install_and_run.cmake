# Installs the build into an empty prefix and starts the installed game from an unrelated folder: it must
# find its resources beside itself, and the desktop entry and icon must be there.
#   cmake -DBUILD=<build dir> -DWORK=<scratch dir> -P install_and_run.cmake
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
set(elsewhere ${WORK}/elsewhere)
file(MAKE_DIRECTORY ${prefix} ${elsewhere})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()
foreach(f bin/idiom-ladder bin/idiom-ladder-content share/applications/idiom-ladder.desktop
          share/icons/hicolor/256x256/apps/idiom-ladder.png share/idiom-ladder/resources/idioms.json
          share/idiom-ladder/resources/UI)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()
file(READ ${prefix}/share/applications/idiom-ladder.desktop entry)
if(NOT entry MATCHES "\nExec=idiom-ladder\n" OR NOT entry MATCHES "\nIcon=idiom-ladder\n")
  message(FATAL_ERROR "the desktop entry does not start the game with its icon:\n${entry}")
endif()
# Started from an unrelated folder, without a display.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        ${prefix}/bin/idiom-ladder --headless --frames 3 --data-dir ${WORK}/data
                        --screenshot shot.png
                WORKING_DIRECTORY ${elsewhere}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${rc}):\n${out}\n${err}")
endif()
if(NOT EXISTS ${elsewhere}/shot.png)
  message(FATAL_ERROR "the installed game wrote no screenshot:\n${out}\n${err}")
endif()
file(REMOVE_RECURSE ${WORK})
