# Shared build helpers: one static library per area, sources picked up from the folder.

option(CW_UNITY_BUILD "Compile each library's files in batches" ON)

set(CW_PCH_HEADER ${CMAKE_SOURCE_DIR}/cmake/pch.h)

# One precompiled header for the whole tree, built once and reused by every target.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/cw_pch.cpp CONTENT "// carries the shared precompiled header\n")
add_library(cw_pch STATIC ${CMAKE_BINARY_DIR}/cw_pch.cpp)
target_link_libraries(cw_pch PUBLIC Qt6::Widgets)
target_compile_definitions(cw_pch PUBLIC
  CW_API_BASE_URL="${CW_API_BASE_URL}"
  CW_WEBSITE_URL="${CW_WEBSITE_URL}"
  CW_BUNDLE_IDENTIFIER="${CW_BUNDLE_IDENTIFIER}")
target_precompile_headers(cw_pch PRIVATE ${CW_PCH_HEADER})
target_compile_options(cw_pch PRIVATE -Wall -Wextra)

function(cw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# The program's modules (the web windows, the audio output: shared libraries it opens when first
# needed) lie beside the program in the build tree, and every program built here finds them there
# by its run path. The installed program has a run path of its own (src/app/CMakeLists.txt).
set(CW_MODULE_DIR ${CMAKE_BINARY_DIR}/src/app)
set(CMAKE_BUILD_RPATH ${CW_MODULE_DIR})

# A module is built as it is installed: it needs no run path of its own.
function(cw_module target)
  set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CW_MODULE_DIR} BUILD_WITH_INSTALL_RPATH ON)
  cw_warnings(${target})
endfunction()

# Programs that are not tests (benchmarks, screenshot drivers): built by cw_extras, and by all
# unless CW_EXTRAS_IN_ALL is off.
add_custom_target(cw_extras)
function(cw_extra target)
  add_dependencies(cw_extras ${target})
  if(NOT CW_EXTRAS_IN_ALL)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()

# The areas from the bottom up: src/<area> builds cw_<area>, which links exactly the areas its
# files include, all before it here, and tests/<area> holds its tests (the build_area_includes
# test checks the links against the includes, cmake/CheckAreaIncludes.cmake).
# The models (the service's replies and the local records) sit below the database and the
# service client, which both hold them; the database sits below the client, so a library sync
# never reaches HTTP. Both sit below the controls, which show those models (the song-list picker
# lists the user's song lists); none of the three draws (CW_HEADLESS_AREAS).
# The window is the shell that composes every page, so it sits above the page areas.
set(CW_AREAS resources platform foundation models db net controls player account home album catalogue songlists
  search library window app)
# Areas that draw nothing: none of their files includes a widget header, Qt's or ours, so they run
# and are tested without a window (build_area_includes checks it).
set(CW_HEADLESS_AREAS models db net)

# Records the areas an area links, for the build_area_includes test. A link to an area that is
# not before it fails here already.
function(cw_record_area area)
  list(FIND CW_AREAS ${area} level)
  if(level EQUAL -1)
    message(FATAL_ERROR "src/${area} is not in the list of areas (CW_AREAS, cmake/Corawave.cmake)")
  endif()
  set(links "")
  foreach(d ${ARGN})
    # Only our areas; other cw_ targets are helpers such as the FFmpeg headers.
    string(REGEX REPLACE "^cw_" "" b "${d}")
    if(NOT b STREQUAL d AND b IN_LIST CW_AREAS)
      list(FIND CW_AREAS ${b} blevel)
      if(NOT blevel LESS level)
        message(FATAL_ERROR "cw_${area} links ${d}, which is not an area below it: "
          "areas link only those before them in CW_AREAS (cmake/Corawave.cmake)")
      endif()
      list(APPEND links ${b})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY CW_AREA_LINKS_${area} ${links})
endfunction()

function(cw_write_area_graph)
  get_property(folders GLOBAL PROPERTY CW_TEST_FOLDERS)
  set(text "set(CW_AREAS ${CW_AREAS})\nset(CW_TEST_FOLDERS ${folders})\n")
  # Qt Widgets' own header folder (.../QtWidgets), whose names are the widget classes.
  get_target_property(qt_dirs Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
  set(widgets_dir "")
  foreach(d ${qt_dirs})
    if(d MATCHES "/QtWidgets$")
      set(widgets_dir ${d})
    endif()
  endforeach()
  string(APPEND text "set(CW_HEADLESS_AREAS ${CW_HEADLESS_AREAS})\nset(CW_QT_WIDGETS_DIR \"${widgets_dir}\")\n")
  foreach(a ${CW_AREAS})
    get_property(links GLOBAL PROPERTY CW_AREA_LINKS_${a})
    string(APPEND text "set(CW_AREA_LINKS_${a} ${links})\n")
  endforeach()
  foreach(f ${folders})
    string(MAKE_C_IDENTIFIER "${f}" id)
    get_property(links GLOBAL PROPERTY CW_TEST_LINKS_${id})
    string(APPEND text "set(CW_TEST_LINKS_${id} ${links})\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/cw_area_graph.cmake "${text}")
  add_test(NAME build_area_includes COMMAND ${CMAKE_COMMAND} -DGRAPH=${CMAKE_BINARY_DIR}/cw_area_graph.cmake
    -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/CheckAreaIncludes.cmake)
  set_tests_properties(build_area_includes PROPERTIES LABELS build)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL cw_write_area_graph)

# cw_library(<area> [NO_UNITY] [DEPS libs...] [EXCLUDE files...])  ->  target cw_<area> from src/<area>/**/*.cpp|h|qrc
function(cw_library area)
  cmake_parse_arguments(A "NO_UNITY" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(x ${A_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/cw_${area}_empty.cpp)
    file(CONFIGURE OUTPUT ${stub} CONTENT "// area has no sources yet\n")
    set(srcs ${stub})
  endif()
  cw_record_area(${area} ${A_DEPS})
  add_library(cw_${area} STATIC ${srcs})
  target_include_directories(cw_${area} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(cw_${area} PUBLIC ${A_DEPS})
  target_link_libraries(cw_${area} PUBLIC cw_pch)
  target_precompile_headers(cw_${area} REUSE_FROM cw_pch)
  # Files of one area compile together in batches: each batch parses the Qt headers beyond the
  # precompiled ones once instead of once a file.
  # An area whose files share names at file scope opts out with NO_UNITY.
  if(CW_UNITY_BUILD AND NOT A_NO_UNITY)
    set_target_properties(cw_${area} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # Web view classes stay objects of their own: a program that uses none of them must not
    # load the web engine because a batch put them beside a class it does use.
    foreach(f ${srcs})
      if(f MATCHES "/web/")
        set_source_files_properties(${f} TARGET_DIRECTORY cw_${area} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
  cw_warnings(cw_${area})
endfunction()

# Qt Test defines the build and source folder of each test target, for QFINDTESTDATA, and a
# precompiled header is only taken where every macro it saw matches: with those per folder, each
# tests folder would need a precompiled header of its own (some 30 s each to build). No test
# looks its data up that way (they use CW_TEST_DATA_DIR), so every test gets the tests' root
# folders and all of them share the one precompiled header of tests/support.
get_target_property(cw_qttest_defs Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER cw_qttest_defs EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
list(APPEND cw_qttest_defs QT_TESTCASE_BUILDDIR="${CMAKE_BINARY_DIR}/tests" QT_TESTCASE_SOURCEDIR="${CMAKE_SOURCE_DIR}/tests")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${cw_qttest_defs}")

# A test file includes its own moc output ("tst_x.moc") and is the only file of its executable
# that moc reads. Automatic moc would give each test a generated source to compile (empty, but
# with the precompiled header loaded) and would have moc follow every include of the file through
# the Qt headers (some 3 s a test; 0.1 s without, for the same output). So moc runs on the test
# file alone, with the compiler's predefined macros and the test's own definitions.
set(CW_MOC_PREDEFS ${CMAKE_BINARY_DIR}/cw_moc_predefs.h)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -dM -E -x c++ /dev/null
  OUTPUT_VARIABLE cw_predefs RESULT_VARIABLE cw_predefs_rc)
if(NOT cw_predefs_rc EQUAL 0)
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER} did not list its predefined macros")
endif()
set(cw_old_predefs "")
if(EXISTS ${CW_MOC_PREDEFS})
  file(READ ${CW_MOC_PREDEFS} cw_old_predefs)
endif()
# Rewritten only when changed, or every test would be moc'd and compiled again.
if(NOT cw_old_predefs STREQUAL cw_predefs)
  file(WRITE ${CW_MOC_PREDEFS} "${cw_predefs}")
endif()

# The generated moc source of a tests' library holds the moc output of its few helper headers
# with a Q_OBJECT, mostly none: loading the tests' precompiled header (6 s) would be most of what
# it costs.
function(cw_test_mocs_without_pch target)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# A program built beside the tests (a benchmark, a screenshot program) that links cw_testsupport
# takes the tests' precompiled header as well; its generated moc source does without it.
function(cw_tests_pch target)
  target_precompile_headers(${target} REUSE_FROM cw_testsupport)
  cw_test_mocs_without_pch(${target})
endfunction()

# Adds the moc command of test <exe> to <out_list> (the output list of the folder's moc target, which
# depends on nothing: tests' moc runs need not wait for the libraries their tests link).
function(cw_test_moc exe src out_list)
  get_filename_component(name ${src} NAME_WE)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${exe}_moc)
  # Ninja makes an output's folder itself; Make does not.
  file(MAKE_DIRECTORY ${dir})
  set(defs "$<TARGET_PROPERTY:${exe},COMPILE_DEFINITIONS>")
  add_custom_command(OUTPUT ${dir}/${name}.moc
    COMMAND Qt6::moc --include ${CW_MOC_PREDEFS} "$<$<BOOL:${defs}>:-D$<JOIN:${defs},;-D>>"
            -o ${dir}/${name}.moc ${src}
    DEPENDS ${src} ${CW_MOC_PREDEFS}
    COMMENT "moc ${name}.cpp" COMMAND_EXPAND_LISTS VERBATIM)
  target_include_directories(${exe} PRIVATE ${dir})
  set_target_properties(${exe} PROPERTIES AUTOMOC OFF)
  set(${out_list} ${${out_list}} ${dir}/${name}.moc PARENT_SCOPE)
endfunction()

# cw_tests(<area> LIBS libs... [LABELS labels...] [OWN_SINK tst_names...] [HEAVY tst_names...])
#   ->  one Qt Test executable per tests/<area>/tst_*.cpp
# OWN_SINK names the tests that record what reaches the sound device: each runs with a sound
# server of its own (tests/support/own_sink.sh), so it need not run alone.
# HEAVY names the tests that keep about two cores busy for seconds (large replies, libraries and
# queues, many web windows) while they measure how long the main thread is held: ctest counts two
# processors for each (PROCESSORS), so that -j<cores> runs no more of them at once than the
# machine has room for.
# Test files may pair with a fixture folder; every test runs offscreen in a temporary HOME.
# A test that skipped something and failed nothing exits with 77 (cwtest::runTests), which ctest
# reports as skipped.
# The folder's helper_*.cpp are compiled once into a support library that its tests share.
# Every test takes the one tests' precompiled header that cw_testsupport carries (see the Qt Test
# folders below).
function(cw_tests area)
  cmake_parse_arguments(A "" "" "LIBS;LABELS;OWN_SINK;HEAVY" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/helper_*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/helper_*.h)
  set(libs ${A_LIBS} cw_testsupport Qt6::Test)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  set(relpath ${rel})
  string(MAKE_C_IDENTIFIER "${rel}" rel)
  set_property(GLOBAL APPEND PROPERTY CW_TEST_FOLDERS ${relpath})
  set(areas "")
  foreach(l ${A_LIBS})
    string(REGEX REPLACE "^cw_" "" b "${l}")
    if(NOT b STREQUAL l AND b IN_LIST CW_AREAS)
      list(APPEND areas ${b})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY CW_TEST_LINKS_${rel} ${areas})
  # The folder's helpers and its data folder, shared by its tests.
  set(support cw_testhelpers_${rel})
  if(helpers)
    add_library(${support} STATIC ${helpers})
    target_link_libraries(${support} PUBLIC ${libs})
    target_include_directories(${support} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${support} PUBLIC CW_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    target_precompile_headers(${support} REUSE_FROM cw_testsupport)
    cw_test_mocs_without_pch(${support})
    cw_warnings(${support})
  else()
    add_library(${support} INTERFACE)
    target_link_libraries(${support} INTERFACE ${libs})
    target_include_directories(${support} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${support} INTERFACE CW_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  endif()
  set(libs ${support})
  set(mocs "")
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    set(exe ${area}_${name})
    add_executable(${exe} ${t})
    target_link_libraries(${exe} PRIVATE ${libs})
    target_precompile_headers(${exe} REUSE_FROM cw_testsupport)
    cw_test_moc(${exe} ${t} mocs)
    add_dependencies(${exe} cw_testmoc_${rel})
    cw_warnings(${exe})
    if(name IN_LIST A_OWN_SINK)
      add_test(NAME ${exe} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/support/own_sink.sh $<TARGET_FILE:${exe}>)
    else()
      add_test(NAME ${exe} COMMAND ${exe})
    endif()
    set_tests_properties(${exe} PROPERTIES
      LABELS "${area};${A_LABELS}"
      TIMEOUT 300
      SKIP_RETURN_CODE 77
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu;CW_TEST_NAME=${exe}")
    if(name IN_LIST A_HEAVY)
      set_tests_properties(${exe} PROPERTIES PROCESSORS 2)
    endif()
  endforeach()
  add_custom_target(cw_testmoc_${rel} DEPENDS ${mocs})
endfunction()
