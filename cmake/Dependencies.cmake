# Every third-party dependency, found once for the whole tree.

find_package(Qt6 6.4 REQUIRED COMPONENTS
    Core Gui Widgets Network DBus Svg PrintSupport Pdf PdfWidgets
    WebEngineWidgets Multimedia Test LinguistTools)
qt_standard_project_setup()
# The tests run under GoogleTest's main and never find files through Qt Test's source and build
# folders: without those absolute paths on their command lines, two checkouts of the tree share
# compiled objects through ccache.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
# No library of ours is installed beside the programs, so they need no run path: the one Qt sets
# up would make CMake pad the build tree's run path with empty entries, each of which sends the
# loader to the working folder for every library at every start.
set(CMAKE_INSTALL_RPATH "")

find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(ZLIB REQUIRED)
find_package(BZip2 REQUIRED)
find_package(LibLZMA REQUIRED)
find_package(Iconv REQUIRED)
find_package(Threads REQUIRED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(TINYXML  REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(MINIZIP  REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(ESPEAKNG REQUIRED IMPORTED_TARGET espeak-ng)
pkg_check_modules(POPPLER_QT6 REQUIRED IMPORTED_TARGET poppler-qt6)

# Libraries that ship neither a pkg-config file nor a CMake config.
function(yomira_import_lib target header libname)
  find_path(${libname}_INCLUDE_DIR ${header} REQUIRED)
  find_library(${libname}_LIBRARY ${libname} REQUIRED)
  add_library(${target} UNKNOWN IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
      IMPORTED_LOCATION "${${libname}_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${${libname}_INCLUDE_DIR}")
endfunction()
yomira_import_lib(yomira::mecab mecab.h mecab)
yomira_import_lib(yomira::eb    eb/eb.h eb)
yomira_import_lib(yomira::maa   maa.h   maa)   # C only: include maa.h from .c files

# Every start of a program loads and relocates each shared library it names (for mecab, a C++
# library bound at load, most of its symbols looked up through every library before it), even
# when the run never uses it: yomira-search spent about a third of its loading on these four.
# Their static archives are linked instead where the system has them.
option(YOMIRA_STATIC_SMALL_LIBRARIES
    "Link mecab, eb, tinyxml and bzip2 from their static archives when installed" ON)
# yomira_prefer_archive(<imported target> <library name> [<libraries the archive needs>...])
function(yomira_prefer_archive target name)
  if(NOT YOMIRA_STATIC_SMALL_LIBRARIES)
    return()
  endif()
  find_library(YOMIRA_${name}_ARCHIVE NAMES lib${name}.a)
  if(NOT YOMIRA_${name}_ARCHIVE)
    return()
  endif()
  set(archive "${YOMIRA_${name}_ARCHIVE}")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES "${archive}" ${ARGN})
    return()
  endif()
  set_property(TARGET ${target} PROPERTY IMPORTED_LOCATION "${archive}")
  get_target_property(configurations ${target} IMPORTED_CONFIGURATIONS)
  foreach(configuration IN LISTS configurations)
    if(configuration)
      set_property(TARGET ${target} PROPERTY IMPORTED_LOCATION_${configuration} "${archive}")
    endif()
  endforeach()
  if(ARGN)
    set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${ARGN})
  endif()
endfunction()
yomira_prefer_archive(yomira::mecab mecab)
yomira_prefer_archive(yomira::eb eb ZLIB::ZLIB)
yomira_prefer_archive(PkgConfig::TINYXML tinyxml)
yomira_prefer_archive(BZip2::BZip2 bz2)

# OpenCV core + imgproc: Debian's small packages carry no CMake config.
find_path(OPENCV_INCLUDE_DIR opencv2/imgproc.hpp PATH_SUFFIXES opencv4 REQUIRED)
find_library(OPENCV_CORE_LIBRARY opencv_core REQUIRED)
find_library(OPENCV_IMGPROC_LIBRARY opencv_imgproc REQUIRED)
add_library(yomira_opencv INTERFACE)
target_include_directories(yomira_opencv SYSTEM INTERFACE ${OPENCV_INCLUDE_DIR})
target_link_libraries(yomira_opencv INTERFACE ${OPENCV_IMGPROC_LIBRARY} ${OPENCV_CORE_LIBRARY})
add_library(yomira::opencv ALIAS yomira_opencv)

if(YOMIRA_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(YOMIRA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
