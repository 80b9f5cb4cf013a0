# Shared build helpers: one static library per area, sources picked up from the folder.

option(CW_UNITY_BUILD "Compile each library's files in batches" ON)

set(CW_PCH_HEADER ${CMAKE_SOURCE_DIR}/cmake/pch.h)

# One precompiled header for the whole tree, built once and reused by every target.
file(WRITE ${CMAKE_BINARY_DIR}/cw_pch.cpp "// carries the shared precompiled header\n")
add_library(cw_pch STATIC ${CMAKE_BINARY_DIR}/cw_pch.cpp)
target_link_libraries(cw_pch PUBLIC Qt6::Widgets Qt6::Network)
target_compile_definitions(cw_pch PUBLIC
  CW_API_BASE_URL="${CW_API_BASE_URL}"
  CW_WEBSITE_URL="${CW_WEBSITE_URL}"
  CW_BUNDLE_IDENTIFIER="${CW_BUNDLE_IDENTIFIER}")
target_precompile_headers(cw_pch PRIVATE ${CW_PCH_HEADER})
target_compile_options(cw_pch PRIVATE -Wall -Wextra)

function(cw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# The areas in the order they are defined (bottom up), each with the areas it links; the
# build_area_includes test checks them against the includes (cmake/CheckAreaIncludes.cmake).
# An area links only areas defined before it, so a link upward fails here already.
function(cw_record_area area)
  set(links "")
  foreach(d ${ARGN})
    # Only our areas (src/<area>); other cw_ targets are helpers such as the FFmpeg headers.
    string(REGEX REPLACE "^cw_" "" b "${d}")
    if(NOT b STREQUAL d AND IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${b})
      get_property(known GLOBAL PROPERTY CW_AREAS)
      if(NOT b IN_LIST known)
        message(FATAL_ERROR "cw_${area} links ${d}, which is not an area below it: "
          "areas link only those defined before them in src/CMakeLists.txt")
      endif()
      list(APPEND links ${b})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY CW_AREAS ${area})
  set_property(GLOBAL PROPERTY CW_AREA_LINKS_${area} ${links})
endfunction()

function(cw_write_area_graph)
  get_property(areas GLOBAL PROPERTY CW_AREAS)
  get_property(folders GLOBAL PROPERTY CW_TEST_FOLDERS)
  set(text "set(CW_AREAS ${areas})\nset(CW_TEST_FOLDERS ${folders})\n")
  foreach(a ${areas})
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
    file(WRITE ${stub} "// area has no sources yet\n")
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

# cw_tests(<area> LIBS libs...)  ->  one Qt Test executable per tests/<area>/tst_*.cpp
# Test files may pair with a fixture folder; every test runs offscreen in a temporary HOME.
# The folder's helper_*.cpp are compiled once into a support library that its tests share.
function(cw_tests area)
  cmake_parse_arguments(A "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/helper_*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/helper_*.h)
  set(libs ${A_LIBS} cw_testsupport Qt6::Test)
  # Qt Test defines QT_TESTCASE_BUILDDIR as the build folder, and a precompiled header is only
  # taken where every macro matches: so one tests' precompiled header per folder, carried by the
  # folder's helper library (or an empty one).
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  set(relpath ${rel})
  string(MAKE_C_IDENTIFIER "${rel}" rel)
  set_property(GLOBAL APPEND PROPERTY CW_TEST_FOLDERS ${relpath})
  set(areas "")
  foreach(l ${A_LIBS})
    string(REGEX REPLACE "^cw_" "" b "${l}")
    if(NOT b STREQUAL l AND IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${b})
      list(APPEND areas ${b})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY CW_TEST_LINKS_${rel} ${areas})
  set(support cw_testhelpers_${rel})
  if(NOT helpers)
    set(helpers ${CMAKE_CURRENT_BINARY_DIR}/cw_testpch_${rel}.cpp)
    file(WRITE ${helpers} "// carries the tests' precompiled header of this folder\n")
  endif()
  add_library(${support} STATIC ${helpers})
  target_link_libraries(${support} PUBLIC ${libs})
  target_include_directories(${support} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${support} PUBLIC CW_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  target_precompile_headers(${support} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/testpch.h)
  cw_warnings(${support})
  set(libs ${support})
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    set(exe ${area}_${name})
    add_executable(${exe} ${t})
    target_link_libraries(${exe} PRIVATE ${libs})
    target_precompile_headers(${exe} REUSE_FROM ${support})
    cw_warnings(${exe})
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES
      LABELS "${area};${A_LABELS}"
      TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu;CW_TEST_NAME=${exe}")
  endforeach()
endfunction()
