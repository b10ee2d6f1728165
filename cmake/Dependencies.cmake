# Every third-party dependency, found once for the whole tree.

find_package(Qt6 6.4 REQUIRED COMPONENTS
    Core Gui Widgets Network DBus Svg PrintSupport Pdf PdfWidgets
    WebEngineWidgets Multimedia Test LinguistTools)
qt_standard_project_setup()

find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(ZLIB REQUIRED)
find_package(BZip2 REQUIRED)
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
