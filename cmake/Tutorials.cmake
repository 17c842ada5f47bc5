# Helpers shared by every folder. Sources are globbed per folder so that a new class file
# needs no edit of any CMakeLists.txt.

set(TUTORIALS_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

# Off while several people work in one tree: a test or benchmark whose sources are not written
# yet is skipped with a warning. scripts/test turns it on, so CI never skips one.
option(TUTORIALS_STRICT "Fail when a test or benchmark names a missing source" OFF)

function(tutorials_sources_present out)
    set(present TRUE)
    foreach(src ${ARGN})
        if(NOT IS_ABSOLUTE ${src})
            set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
        endif()
        if(NOT EXISTS ${src})
            set(present FALSE)
            if(TUTORIALS_STRICT)
                message(FATAL_ERROR "Missing source: ${src}")
            endif()
            message(WARNING "Skipped a target: missing source ${src}")
        endif()
    endforeach()
    set(${out} ${present} PARENT_SCOPE)
endfunction()

# tutorials_library(<target> [DEPS <targets>...])
# A static library of every .cpp/.h in the calling folder; an interface library while the
# folder has no .cpp yet.
function(tutorials_library target)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(sources)
        add_library(${target} STATIC ${sources} ${headers})
        target_include_directories(${target} PUBLIC ${TUTORIALS_SOURCE_ROOT})
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
        target_compile_options(${target} PRIVATE -Wall -Wextra)
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${TUTORIALS_SOURCE_ROOT})
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# tutorials_test(<name> SOURCES <files>... LIBS <targets>...)
# One Qt Test program, run off-screen by ctest.
function(tutorials_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    tutorials_sources_present(present ${ARG_SOURCES})
    if(NOT present)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${TUTORIALS_SOURCE_ROOT} ${CMAKE_CURRENT_SOURCE_DIR}
                                                ${PROJECT_SOURCE_DIR}/tests/support)
    add_test(NAME ${name} COMMAND ${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TUTORIALS_SOURCE_DIR=${PROJECT_SOURCE_DIR};TUTORIALS_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# tutorials_benchmark(<name> SOURCES <files>... LIBS <targets>...)
function(tutorials_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    tutorials_sources_present(present ${ARG_SOURCES})
    if(NOT present)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${TUTORIALS_SOURCE_ROOT} ${PROJECT_SOURCE_DIR}/bench/support)
endfunction()

# Adds every direct subfolder of the calling folder that has a CMakeLists.txt.
function(tutorials_add_subfolders)
    file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
