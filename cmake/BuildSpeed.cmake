# What keeps the build short on a small machine; none of it is required.
#   ccache      compiles once per change when installed
#   mold / lld  links the test programs in a fraction of ld's time when installed
#   yomira_precompile_headers()  parses the Qt and standard headers once per kind of target
#                                instead of once per file
#   yomira_tool_fingerprint()    runs a data generator again only when its program changed
#   yomira_unity_groups()        compiles a library's or test program's files in batches
#                                (UnityGroups.cmake)

include(CheckLinkerFlag)
include(UnityGroups)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Objects made with a precompiled header are cached only when ccache ignores its macros and
  # time stamps (the header is made in the same build, just before them). Depend mode hashes the
  # headers the compiler's dependency file lists instead of running the preprocessor first: a
  # miss, which is every file of a new clone's build, then costs no more than the compiler alone.
  set(_yomira_launcher "${CMAKE_COMMAND}" -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      "CCACHE_DEPEND=1" "${CCACHE_PROGRAM}")
  set(CMAKE_C_COMPILER_LAUNCHER ${_yomira_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_yomira_launcher})
endif()

# The fastest linker the compiler can drive: mold, else lld, else the default.
set(YOMIRA_LINKER "" CACHE STRING "Linker for -fuse-ld= (empty: mold, else lld, else the default)")
if(YOMIRA_LINKER)
  set(_yomira_linkers "${YOMIRA_LINKER}")
else()
  set(_yomira_linkers mold lld)
endif()
foreach(_linker IN LISTS _yomira_linkers)
  check_linker_flag(CXX "-fuse-ld=${_linker}" YOMIRA_HAVE_LINKER_${_linker})
  if(YOMIRA_HAVE_LINKER_${_linker})
    add_link_options("-fuse-ld=${_linker}")
    message(STATUS "Linking with ${_linker}")
    break()
  endif()
endforeach()

# Precompiled headers: the headers most files of a kind include. A library kind's header is
# built once in a small target of its own and reused by every library of that kind, where the
# compiler accepts it (GCC checks the options and falls back to the headers themselves when they
# differ; clang would fail instead, so there each target builds its own). A test program builds
# its own: each carries definitions of its own (its Qt modules, QT_TESTCASE_BUILDDIR, data
# folders) that a shared header would not match, and a program without Qt Test cannot read one
# that includes it. A program of a few files gains less than its header costs and goes without.
option(YOMIRA_PRECOMPILED_HEADERS "Precompile the common Qt and standard headers" OFF)

set(_yomira_pch_std
    <algorithm> <array> <atomic> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
    <functional> <memory> <optional> <span> <string> <string_view> <utility> <vector>)
set(_yomira_pch_core
    <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QList> <QLoggingCategory>
    <QObject> <QPointer> <QSaveFile> <QString> <QStringList> <QUrl> <QVariant>)
set(_yomira_pch_widgets
    <QAction> <QApplication> <QColor> <QFont> <QLabel> <QLineEdit> <QMenu> <QPainter>
    <QTextCursor> <QTextDocument> <QTimer> <QWidget>)

# Kinds: engine (Qt Core), view (Qt Widgets), test (GoogleTest, Qt Core), gui_test
# (GoogleTest, Qt Widgets and, where the program links it, Qt Test).
set(_yomira_pch_engine_headers ${_yomira_pch_std} ${_yomira_pch_core})
set(_yomira_pch_engine_links Qt6::Core)
set(_yomira_pch_view_headers ${_yomira_pch_std} ${_yomira_pch_core} ${_yomira_pch_widgets})
set(_yomira_pch_view_links Qt6::Widgets)
set(_yomira_pch_test_headers ${_yomira_pch_std} ${_yomira_pch_core} <fstream> <gtest/gtest.h>)
set(_yomira_pch_gui_test_headers ${_yomira_pch_view_headers} <fstream> <QTest> <QSignalSpy>
    <gtest/gtest.h>)

# The C sources (the libmaa shim) take no C++ header.
function(_yomira_pch_cxx_only out)
  set(result)
  foreach(header IN LISTS ARGN)
    list(APPEND result "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# yomira_precompile_headers(<target> <kind>)
# Runs once the current folder is read: a target given compile options of its own (such as
# -ffp-contract=off) builds its own header with them rather than reuse its kind's.
function(yomira_precompile_headers target kind)
  if(NOT YOMIRA_PRECOMPILED_HEADERS)
    return()
  endif()
  if(NOT DEFINED _yomira_pch_${kind}_headers)
    message(FATAL_ERROR "yomira_precompile_headers: unknown kind '${kind}'")
  endif()
  # A deferred call reads its arguments when it runs: pass the names as text.
  cmake_language(EVAL CODE
      "cmake_language(DEFER CALL _yomira_precompile_headers [[${target}]] [[${kind}]])")
endfunction()

# Test programs of fewer C++ files than this go without a header.
set(_yomira_pch_min_test_sources 6)
set(_yomira_pch_own_kinds test gui_test)

# A source that uses a word the Qt headers define as a macro for its own name goes without the
# header (yomira_uses_qt_words_plainly). Sets <count> to the number of C++ files that take the header.
function(_yomira_skip_pch_for_plain_names target count)
  get_target_property(folder ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(taking 0)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${folder}" OUTPUT_VARIABLE path)
    if(NOT EXISTS "${path}")
      continue()
    endif()
    yomira_uses_qt_words_plainly("${path}" plain)
    if(plain)
      set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
          PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    else()
      math(EXPR taking "${taking} + 1")
    endif()
  endforeach()
  set(${count} ${taking} PARENT_SCOPE)
endfunction()

function(_yomira_precompile_headers target kind)
  _yomira_skip_pch_for_plain_names(${target} taking)
  set(headers ${_yomira_pch_${kind}_headers})
  set(own FALSE)
  if(kind IN_LIST _yomira_pch_own_kinds)
    if(taking LESS _yomira_pch_min_test_sources)
      return()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT "Qt6::Test" IN_LIST links)
      list(REMOVE_ITEM headers <QTest> <QSignalSpy>)
    endif()
    set(own TRUE)
  endif()
  _yomira_pch_cxx_only(headers ${headers})
  # A target starts with its folder's options; any further ones are its own.
  get_target_property(options ${target} COMPILE_OPTIONS)
  get_target_property(folder ${target} SOURCE_DIR)
  get_directory_property(folder_options DIRECTORY "${folder}" COMPILE_OPTIONS)
  if(NOT options)
    set(options)
  endif()
  # Warning options do not change the header GCC writes.
  list(FILTER options EXCLUDE REGEX "^-Wno-")
  list(FILTER folder_options EXCLUDE REGEX "^-Wno-")
  if(own OR NOT options STREQUAL folder_options OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_precompile_headers(${target} PRIVATE ${headers})
    return()
  endif()
  set(host yomira_pch_${kind})
  if(NOT TARGET ${host})
    # A target is seen from every folder, wherever it was made.
    set(source "${PROJECT_BINARY_DIR}/pch/${kind}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "// The ${kind} kind's precompiled header.\n")
    add_library(${host} OBJECT "${source}")
    set_target_properties(${host} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(${host} PRIVATE ${_yomira_pch_${kind}_links})
    target_precompile_headers(${host} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# yomira_tool_fingerprint(<tool> <variable>)
# Sets <variable> to a file that changes only when the program of <tool> does. Data a tool
# makes at build time depends on it instead of the program: an edit in a library relinks every
# tool, mostly to the same bytes, and the generators (minutes of work) then need not run again.
function(yomira_tool_fingerprint tool out)
  set(fingerprint "${CMAKE_CURRENT_BINARY_DIR}/${tool}.sha256")
  add_custom_command(
    OUTPUT "${fingerprint}"
    COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:${tool}>" "-DFINGERPRINT=${fingerprint}"
            -P "${PROJECT_SOURCE_DIR}/cmake/ToolFingerprint.cmake"
    DEPENDS ${tool} "${PROJECT_SOURCE_DIR}/cmake/ToolFingerprint.cmake"
    VERBATIM)
  set(${out} "${fingerprint}" PARENT_SCOPE)
endfunction()
