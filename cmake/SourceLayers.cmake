# The layers of the source tree, checked at the source: an engine file (under src/util,
# src/japanese, src/engine and the later engine folders, outside any gui/ folder) never
# includes a view library's header (QtGui, QtWidgets, QtWebEngine*, QtMultimedia*, QtSvg*,
# QtPdf*, QtDBus, ... in any form, <QColor> as much as <QtGui/QColor>) nor a view folder's
# header, and inside the engine includes point downward: util <- japanese <- engine <- the
# later engine folders.
#
# Included by the top CMakeLists.txt: yomira_check_source_layers() checks at configure time and
# adds a build step that checks again whenever an engine source changes. As a script:
#   cmake -DYOMIRA_SOURCE_DIR=<tree> -DYOMIRA_QT_INCLUDE_ROOT=<qt6 include dir> -P SourceLayers.cmake
# exits with an error listing every offending include.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

set(_YOMIRA_LAYER_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

# Engine folders under src, lowest layer first. The later folders share one layer: they may
# include the core and each other.
set(_YOMIRA_CORE_LAYERS util japanese engine)
set(_YOMIRA_LATER_ENGINE_FOLDERS formats kanji dictset handwriting study)
# Folders of the views: their headers are out of an engine file's reach.
set(_YOMIRA_VIEW_FOLDERS app widgets documents browser mainwindow dictmanager plugin)
# Qt modules an engine file must not include.
set(_YOMIRA_VIEW_MODULE_PATTERN
    "^Qt(Gui|Widgets|WebEngine[A-Za-z]*|Multimedia[A-Za-z]*|Svg[A-Za-z]*|Pdf[A-Za-z]*|DBus|PrintSupport|OpenGL[A-Za-z]*|Quick[A-Za-z]*|Qml[A-Za-z]*)(/|$)")

# The layer number of a folder under src, or -1 for one that is not an engine folder.
function(_yomira_layer_of folder out)
  list(FIND _YOMIRA_CORE_LAYERS "${folder}" index)
  if(index LESS 0 AND folder IN_LIST _YOMIRA_LATER_ENGINE_FOLDERS)
    list(LENGTH _YOMIRA_CORE_LAYERS index)
  endif()
  set(${out} ${index} PARENT_SCOPE)
endfunction()

# The module folders of the view libraries under the Qt include root (QtGui, QtWidgets, ...).
function(_yomira_view_module_dirs root out)
  set(dirs)
  if(root AND IS_DIRECTORY "${root}")
    file(GLOB candidates LIST_DIRECTORIES true RELATIVE "${root}" "${root}/Qt*")
    foreach(candidate IN LISTS candidates)
      if(candidate MATCHES "${_YOMIRA_VIEW_MODULE_PATTERN}" AND IS_DIRECTORY "${root}/${candidate}")
        list(APPEND dirs "${root}/${candidate}")
      endif()
    endforeach()
  endif()
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# Why the include is out of reach of an engine file of the layer, or empty when it is fine.
function(_yomira_include_fault layer include view_dirs qt_root out)
  set(fault "")
  if(include MATCHES "^<(.*)>$")
    set(header "${CMAKE_MATCH_1}")
    if(header MATCHES "${_YOMIRA_VIEW_MODULE_PATTERN}")
      set(fault "a view library's header")
    elseif(header MATCHES "^Q[A-Za-z0-9]+$" AND NOT EXISTS "${qt_root}/QtCore/${header}")
      # A class header such as <QColor>: found in a view module's folder, not in QtCore's.
      foreach(dir IN LISTS view_dirs)
        if(EXISTS "${dir}/${header}")
          get_filename_component(module "${dir}" NAME)
          set(fault "a ${module} class header")
          break()
        endif()
      endforeach()
    endif()
  elseif(include MATCHES "^\"(.*)\"$")
    set(header "${CMAKE_MATCH_1}")
    string(REGEX MATCH "^[^/]+" top "${header}")
    if(header MATCHES "(^|/)gui/")
      set(fault "a gui/ header")
    elseif(top IN_LIST _YOMIRA_VIEW_FOLDERS)
      set(fault "a view folder's header")
    else()
      _yomira_layer_of("${top}" included)
      if(included GREATER layer)
        set(fault "a header of a higher layer (${top})")
      endif()
    endif()
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()

# Every offending include of the engine files under source_dir/src, one "file: #include x
# (why)" line each.
function(_yomira_layer_faults source_dir qt_root out)
  _yomira_view_module_dirs("${qt_root}" view_dirs)
  set(faults)
  set(folders ${_YOMIRA_CORE_LAYERS} ${_YOMIRA_LATER_ENGINE_FOLDERS})
  foreach(folder IN LISTS folders)
    if(NOT IS_DIRECTORY "${source_dir}/src/${folder}")
      continue()
    endif()
    _yomira_layer_of("${folder}" layer)
    file(GLOB_RECURSE files RELATIVE "${source_dir}"
         "${source_dir}/src/${folder}/*.h" "${source_dir}/src/${folder}/*.hpp"
         "${source_dir}/src/${folder}/*.cpp" "${source_dir}/src/${folder}/*.c")
    foreach(file IN LISTS files)
      if(file MATCHES "/gui/")
        continue()
      endif()
      file(STRINGS "${source_dir}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
      foreach(line IN LISTS lines)
        if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"][^>\"]+[>\"])")
          continue()
        endif()
        set(include "${CMAKE_MATCH_1}")
        _yomira_include_fault(${layer} "${include}" "${view_dirs}" "${qt_root}" fault)
        if(fault)
          list(APPEND faults "${file}: #include ${include} (${fault})")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

function(_yomira_report_layer_faults faults)
  if(faults)
    list(JOIN faults "\n  " listed)
    message(FATAL_ERROR "Engine sources break the layers:\n  ${listed}")
  endif()
endfunction()

# The Qt include root: the folder that holds QtCore/.
function(_yomira_qt_include_root out)
  set(root "")
  if(TARGET Qt6::Core)
    get_target_property(dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir IN LISTS dirs)
      if(dir MATCHES "^(.*)/QtCore$")
        set(root "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# Checks now, and adds the build step that checks again when an engine source changes.
function(yomira_check_source_layers)
  _yomira_qt_include_root(qt_root)
  if(NOT qt_root)
    message(FATAL_ERROR "The source layer check needs Qt6::Core's include folder")
  endif()
  _yomira_layer_faults("${PROJECT_SOURCE_DIR}" "${qt_root}" faults)
  _yomira_report_layer_faults("${faults}")

  set(sources)
  foreach(folder IN LISTS _YOMIRA_CORE_LAYERS _YOMIRA_LATER_ENGINE_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/src/${folder}/*.h" "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  set(stamp "${CMAKE_BINARY_DIR}/source-layers.stamp")
  add_custom_command(OUTPUT "${stamp}"
      COMMAND "${CMAKE_COMMAND}" "-DYOMIRA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
              "-DYOMIRA_QT_INCLUDE_ROOT=${qt_root}" -P "${_YOMIRA_LAYER_SCRIPT}"
      COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
      DEPENDS ${sources} "${_YOMIRA_LAYER_SCRIPT}"
      COMMENT "Checking the layers of the engine sources"
      VERBATIM)
  add_custom_target(yomira_source_layers ALL DEPENDS "${stamp}")
  set(YOMIRA_QT_INCLUDE_ROOT "${qt_root}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND YOMIRA_SOURCE_DIR)
  _yomira_layer_faults("${YOMIRA_SOURCE_DIR}" "${YOMIRA_QT_INCLUDE_ROOT}" faults)
  _yomira_report_layer_faults("${faults}")
endif()
