# Headers nearly every Qt source file of the libraries parses; one precompiled
# copy (target tarvo_pch) serves every library that uses widgets. The whole of
# QtWidgets: loading the larger copy costs less than parsing a batch's share
# of it (a fifth to a quarter less compile time for the GUI test batches).
set(TARVO_PCH_QT <algorithm> <cmath> <memory> <vector> <QObject> <QString> <QList> <QWidget> <QtWidgets>)
# Test programs add GoogleTest (target tarvo_test_main). Not QTest: its
# header depends on which Qt modules a program links, so one copy cannot
# serve every test program.
set(TARVO_PCH_TESTS ${TARVO_PCH_QT} <gtest/gtest.h> <functional> <string>)

# Test code is compiled at -O0: a quarter less compile time than -O1 and half
# of -O3, for code that mostly calls into the libraries, which keep their own
# optimisation. The precompiled headers of tarvo_test_main need the same flag.
set(TARVO_TEST_OPT -O0)

# The Qt side (the libraries that share the Qt precompiled headers, and the
# tests) is compiled by clang++ where it is installed: for the same source it
# takes about 40 % of g++'s time at -O0 and three quarters at -O3 (g++ spends
# most of it on code for the Qt and GoogleTest templates). The engine keeps
# g++: its vector loops use g++'s per-function options. Both compilers use
# libstdc++ and the same C++ ABI, and both keep plain IEEE single precision
# (-ffp-contract=off, no fast-math). Not in sanitizer builds, where each
# compiler needs its own runtime.
option(TARVO_CLANG_QT "Compile the Qt libraries and the tests with clang++ when it is installed" ON)
set(TARVO_CLANG_LAUNCHER "")
if(TARVO_CLANG_QT AND NOT TARVO_SANITIZE AND NOT TARVO_TSAN AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  find_program(TARVO_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
  if(TARVO_CLANGXX)
    set(TARVO_CLANG_CCACHE "")
    if(CCACHE_PROGRAM)
      set(TARVO_CLANG_CCACHE "${CCACHE_PROGRAM}")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/clang_compiler.sh.in ${PROJECT_BINARY_DIR}/clang-compiler @ONLY
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(TARVO_CLANG_LAUNCHER ${PROJECT_BINARY_DIR}/clang-compiler)
  endif()
endif()

# A target of the Qt side: compiled by clang++ when TARVO_CLANG_QT found it.
function(tarvo_qt_compiler target)
  if(TARVO_CLANG_LAUNCHER)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER ${TARVO_CLANG_LAUNCHER})
  endif()
endfunction()

# Compile options of test code (the compiler, the optimisation level).
function(tarvo_test_compile target)
  target_compile_options(${target} PRIVATE ${TARVO_TEST_OPT})
  tarvo_qt_compiler(${target})
endfunction()

# Test programs are unity builds: TARVO_UNITY_BATCH test files of a folder are
# compiled as one source, so the Qt, GoogleTest and library headers are parsed
# once per batch instead of once per file. Batches follow the file names, so a
# new file moves the later files into other batches: every file-local name
# (anonymous namespace, static, file-scope using) must be unique in its whole
# folder. A clash stops the build with a redefinition error; a file that truly
# cannot share a batch is named in NO_UNITY of its tarvo_tests line.
# Sixteen files: the fixtures, GoogleTest and Qt templates a batch instantiates
# are mostly shared, so one batch of sixteen costs about 60 % of two of eight.
option(TARVO_UNITY_TESTS "Compile the test programs as unity builds" ON)
set(TARVO_UNITY_BATCH 16 CACHE STRING "Test files per unity batch")

# Libraries are unity builds too, on the same rule: file-local names must be
# unique in the whole library; a file that cannot share a batch is named in
# NO_UNITY of its tarvo_library line.
option(TARVO_UNITY_LIBS "Compile the libraries as unity builds" ON)
set(TARVO_UNITY_LIB_BATCH 16 CACHE STRING "Library sources per unity batch")

# Lets a target compile against the precompiled headers of the given holder
# (both holders are of the Qt side: the target takes their compiler).
function(tarvo_use_pch target holder)
  if(TARVO_PCH)
    target_precompile_headers(${target} REUSE_FROM ${holder})
  endif()
  tarvo_qt_compiler(${target})
endfunction()

# A library target made of every source below the given folders (new files are
# picked up at the next build without editing CMake).
function(tarvo_library name)
  cmake_parse_arguments(ARG "NO_PCH" "" "DIRS;LIBS;NO_UNITY" ${ARGN})
  set(srcs)
  foreach(d IN LISTS ARG_DIRS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h
      ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.qrc)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    # a folder whose first sources are still to come
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "")
    list(APPEND srcs ${empty})
  endif()
  add_library(${name} STATIC ${srcs})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${TARVO_UNITY_LIBS}
    UNITY_BUILD_BATCH_SIZE ${TARVO_UNITY_LIB_BATCH})
  foreach(f IN LISTS ARG_NO_UNITY)
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  if(NOT ARG_NO_PCH)
    tarvo_use_pch(${name} tarvo_pch)
  endif()
endfunction()

# One test program per test folder: every tests/<dir>/test_*.cpp joins it, so a
# new test file needs no CMake line. Each case is still its own CTest test.
# SOLO names test files (without .cpp) that keep a program of their own; the
# caller says why. NO_UNITY names test files compiled on their own inside their
# folder's program.
function(tarvo_tests dir)
  cmake_parse_arguments(ARG "" "" "LIBS;SOLO;NO_UNITY" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TARVO_TEST_DIRS ${dir})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/test_*.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/support/*.cpp)
  string(REPLACE "/" "_" prefix "${dir}")
  set(grouped)
  set(programs)
  foreach(t IN LISTS tests)
    get_filename_component(base ${t} NAME_WE)
    if(base IN_LIST ARG_SOLO)
      add_executable(${prefix}_${base} ${t} ${support})
      list(APPEND programs ${prefix}_${base})
    else()
      list(APPEND grouped ${t})
      if(base IN_LIST ARG_NO_UNITY)
        set_source_files_properties(${t} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
  if(grouped)
    add_executable(${prefix}_tests ${grouped} ${support})
    set_target_properties(${prefix}_tests PROPERTIES UNITY_BUILD ${TARVO_UNITY_TESTS}
      UNITY_BUILD_BATCH_SIZE ${TARVO_UNITY_BATCH})
    list(APPEND programs ${prefix}_tests)
  endif()
  foreach(exe IN LISTS programs)
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} tarvo_test_main GTest::gtest)
    tarvo_test_compile(${exe})
    tarvo_use_pch(${exe} tarvo_test_main)
    # The moc batch of a test program is nearly always empty (test classes
    # include their moc output): loading the precompiled headers for it cost
    # more than the rest of its compile.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${exe}_autogen/mocs_compilation.cpp
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    # (ctest -L <program> runs one program's cases). Sanitizer builds run 5-20
    # times slower: their case limit is 12 times longer (tests/support/sanitizer_scale.h).
    set(case_limit 300)
    if(TARVO_SANITIZE OR TARVO_TSAN)
      set(case_limit 3600)
    endif()
    gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${case_limit} LABELS ${exe})
  endforeach()
endfunction()
