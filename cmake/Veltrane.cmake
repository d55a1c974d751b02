# Build helpers shared by every folder.
#
# veltrane_library(<name> KIND <platform|core|ui|plugin> [DEPS <lib>...] [PUBLIC_LINK <lib>...]
#                  [PRIVATE_LINK <lib>...] [SHARED] [NO_TESTS])
#
# Defines one library from the *.cpp files of the calling folder (not its sub-folders), with the
# project's warnings, C++20 and include roots. DEPS are other veltrane libraries; every edge is
# recorded and written to docs/dev/dependencies.txt at the end of the configure step.
# When tests/<same relative folder>/ holds *.cpp files, they become the test program
# <name>_tests, linked with the library and tests/support, and registered with CTest.
# Files under tests/<folder>/reference/ become <name>_reference_tests with the label "reference".
# Core and platform libraries get no wxWidgets include path at all.

include(GoogleTest)

set_property(GLOBAL PROPERTY VELTRANE_EDGES "")
set_property(GLOBAL PROPERTY VELTRANE_LIBS "")

function(veltrane_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off)
    if(VELTRANE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    # GCC 12 at -O3 reports -Wrestrict on std::string concatenation (a false positive of its own).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
    endif()
endfunction()

function(veltrane_library name)
    cmake_parse_arguments(ARG "SHARED;NO_TESTS" "KIND" "DEPS;PUBLIC_LINK;PRIVATE_LINK" ${ARGN})
    if(NOT ARG_KIND)
        message(FATAL_ERROR "veltrane_library(${name}): KIND is required")
    endif()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if(ARG_SHARED AND sources)
        add_library(${name} SHARED ${sources})
        set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                                 VISIBILITY_INLINES_HIDDEN ON)
    elseif(sources)
        add_library(${name} STATIC ${sources})
        set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    else()
        add_library(${name} INTERFACE)
    endif()

    get_target_property(type ${name} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        set(scope INTERFACE)
    else()
        set(scope PUBLIC)
        veltrane_warnings(${name})
    endif()
    target_compile_features(${name} ${scope} cxx_std_20)
    target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
    if(ARG_DEPS)
        target_link_libraries(${name} ${scope} ${ARG_DEPS})
    endif()
    if(ARG_PUBLIC_LINK)
        target_link_libraries(${name} ${scope} ${ARG_PUBLIC_LINK})
    endif()
    if(ARG_PRIVATE_LINK)
        if(scope STREQUAL "INTERFACE")
            target_link_libraries(${name} INTERFACE ${ARG_PRIVATE_LINK})
        else()
            target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LINK})
        endif()
    endif()
    set_property(TARGET ${name} PROPERTY VELTRANE_KIND ${ARG_KIND})

    set_property(GLOBAL APPEND PROPERTY VELTRANE_LIBS "${name} (${ARG_KIND})")
    foreach(dep ${ARG_DEPS})
        set_property(GLOBAL APPEND PROPERTY VELTRANE_EDGES "${name} -> ${dep}")
    endforeach()

    if(NOT ARG_NO_TESTS AND VELTRANE_BUILD_TESTS)
        file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
        string(REGEX REPLACE "^src/" "" rel "${rel}")
        veltrane_add_tests(${name} ${PROJECT_SOURCE_DIR}/tests/${rel} "")
        veltrane_add_tests(${name} ${PROJECT_SOURCE_DIR}/tests/${rel}/reference "reference")
    endif()
endfunction()

# One test program per folder of test sources.
function(veltrane_add_tests lib dir label)
    file(GLOB test_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    if(NOT test_sources)
        return()
    endif()
    if(label)
        set(exe ${lib}_${label}_tests)
    else()
        set(exe ${lib}_tests)
    endif()
    add_executable(${exe} ${test_sources})
    veltrane_warnings(${exe})
    get_target_property(kind ${lib} VELTRANE_KIND)
    if(kind STREQUAL "ui")
        # GUI tests: a main that starts wxWidgets on a private display of each test's own, so that
        # they run side by side.
        target_link_libraries(${exe} PRIVATE ${lib} veltrane_ui_test_support veltrane_test_support GTest::gmock)
        set(lock ENVIRONMENT VELTRANE_TEST_DISPLAY=own)
    else()
        target_link_libraries(${exe} PRIVATE ${lib} veltrane_test_support GTest::gtest_main GTest::gmock)
        set(lock "")
    endif()
    target_compile_definitions(${exe} PRIVATE VELTRANE_TEST_DATA_DIR="${dir}/data"
                                              VELTRANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    if(label)
        set(labels ${label})
    else()
        set(labels unit)
    endif()
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST
                         PROPERTIES LABELS "${labels}" ${lock}
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# Writes the library list and dependency edges so that every new edge shows in review.
function(veltrane_write_dependencies)
    get_property(libs GLOBAL PROPERTY VELTRANE_LIBS)
    get_property(edges GLOBAL PROPERTY VELTRANE_EDGES)
    set(text "# Generated by the configure step (cmake/Veltrane.cmake); commit it with the change.\n")
    string(APPEND text "# Libraries in dependency order, then their direct dependencies.\n\n")
    foreach(lib ${libs})
        string(APPEND text "${lib}\n")
    endforeach()
    string(APPEND text "\n")
    foreach(edge ${edges})
        string(APPEND text "${edge}\n")
    endforeach()
    set(out ${PROJECT_SOURCE_DIR}/docs/dev/dependencies.txt)
    set(old "")
    if(EXISTS ${out})
        file(READ ${out} old)
    endif()
    if(NOT old STREQUAL text)
        file(WRITE ${out} "${text}")
    endif()
endfunction()
