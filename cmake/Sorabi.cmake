# Helpers shared by the folders.

# sorabi_library(NAME SOURCES... [LIBS libs...]): a static library of one folder.
function(sorabi_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# sorabi_test(NAME SOURCES... LIBS... [LABELS labels...] [XVFB] [DBUS] [TIMEOUT s]): one GoogleTest
# executable registered with CTest. Label "core" marks tests that run in the sanitizer build
# too. XVFB runs the test under a private X server, DBUS in a private session bus.
function(sorabi_test name)
    cmake_parse_arguments(ARG "XVFB;DBUS" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} sorabi_test_main Qt6::Test)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(command $<TARGET_FILE:${name}>)
    if(ARG_DBUS)
        set(command dbus-run-session -- ${command})
    endif()
    if(ARG_XVFB)
        add_test(NAME ${name}
                 COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" ${command})
    else()
        add_test(NAME ${name} COMMAND ${command})
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    if(ARG_XVFB)
        set(platform xcb)
    else()
        set(platform offscreen)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}"
                         ENVIRONMENT "QT_QPA_PLATFORM=${platform}")
    if("core" IN_LIST ARG_LABELS)
        set_property(GLOBAL APPEND PROPERTY SORABI_CORE_TESTS ${name})
    endif()
endfunction()

# A library the program loads with dlopen when it is first needed: built beside the program, with
# nothing visible but its entry point.
function(sorabi_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${SORABI_OUTPUT_DIR}
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()
