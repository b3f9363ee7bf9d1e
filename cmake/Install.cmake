# `cmake --install build --prefix P`: the program with Skins/, locale/ and data/ beside it in
# P/lib/sorabi (it finds them beside its real path), P/bin/sorabi linking to it, and in
# P/share the desktop entry, icons, type definitions and AppStream metainfo.
set(SORABI_INSTALL_DIR lib/sorabi)
install(TARGETS sorabi sorabi_ffmpeg sorabi_pulse sorabi_alsa sorabi_tags sorabi_net
        RUNTIME DESTINATION ${SORABI_INSTALL_DIR} LIBRARY DESTINATION ${SORABI_INSTALL_DIR})
install(DIRECTORY ${SORABI_OUTPUT_DIR}/Skins ${SORABI_OUTPUT_DIR}/locale ${SORABI_OUTPUT_DIR}/data
        DESTINATION ${SORABI_INSTALL_DIR})
install(CODE [[
    set(bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
    file(MAKE_DIRECTORY "${bin}")
    file(CREATE_LINK ../lib/sorabi/sorabi "${bin}/sorabi" SYMBOLIC)
    message(STATUS "Installing: ${bin}/sorabi -> ../lib/sorabi/sorabi")
]])

set(SORABI_SHARE_DIR ${CMAKE_BINARY_DIR}/share)
add_custom_command(
    OUTPUT ${SORABI_SHARE_DIR}/applications/sorabi.desktop
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:sorabi-shell-files> ${SORABI_SHARE_DIR}
    DEPENDS sorabi-shell-files
    COMMENT "Writing the desktop entry, icons and type definitions"
    VERBATIM)
add_custom_target(shell_files ALL DEPENDS ${SORABI_SHARE_DIR}/applications/sorabi.desktop)
install(DIRECTORY ${SORABI_SHARE_DIR}/ DESTINATION share)
install(FILES ${CMAKE_SOURCE_DIR}/data/com.tonebay.Sorabi.metainfo.xml DESTINATION share/metainfo)
# The shared MIME database learns the playlist type; packagers run this from their triggers.
install(CODE [[
    if(NOT DEFINED ENV{DESTDIR})
        find_program(UPDATE_MIME update-mime-database)
        if(UPDATE_MIME)
            execute_process(COMMAND ${UPDATE_MIME} "${CMAKE_INSTALL_PREFIX}/share/mime")
        endif()
    endif()
]])
