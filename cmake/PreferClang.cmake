# The compilers of a new build folder, for scripts/configure and the dev preset alike: CC and CXX
# when they are set, else clang where it is installed (it builds this tree in about half the time
# GCC takes), else CMake's own choice (GCC, where only GCC is installed). A folder configured
# before keeps its compilers.
if(NOT EXISTS "${CMAKE_BINARY_DIR}/CMakeCache.txt" AND NOT CMAKE_C_COMPILER AND NOT CMAKE_CXX_COMPILER
   AND "$ENV{CC}$ENV{CXX}" STREQUAL "")
  find_program(CW_CLANG clang)
  find_program(CW_CLANGXX clang++)
  if(CW_CLANG AND CW_CLANGXX)
    set(CMAKE_C_COMPILER ${CW_CLANG})
    set(CMAKE_CXX_COMPILER ${CW_CLANGXX})
  endif()
endif()
