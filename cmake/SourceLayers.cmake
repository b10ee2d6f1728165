# The layers of the source tree, checked at the source. Every folder under src belongs to one
# layer below. Includes point downward:
# - an engine file includes headers of its own folder and of the engine layers before it, never
#   a view folder's header nor a view library's (QtGui, QtWidgets, QtWebEngine*, QtMultimedia*,
#   QtSvg*, QtPdf*, QtDBus, ... in any form, <QColor> as much as <QtGui/QColor>);
# - a view file includes engine headers (not those of the folders hidden from the views) and view
#   headers of its own folder and of the view layers before it; src/app includes anything.
# The folders of one layer never include each other. Includes are read as the compiler finds
# them: "..." beside the including file first, then from src (a public include folder, so
# <engine/Dict.h> is a project header too), with ".." resolved.
#
# Included by the top CMakeLists.txt: yomira_check_source_layers() checks at configure time,
# checks that the libraries link along the same order, and adds a build step that checks again
# whenever a source changes. As a script:
#   cmake -DYOMIRA_SOURCE_DIR=<tree> -DYOMIRA_QT_INCLUDE_ROOT=<qt6 include dir> -P SourceLayers.cmake
# exits with an error listing every offending include; with -DYOMIRA_PRINT_ARROWS=ON it first
# prints the include arrows between the folders (scripts/include-arrows.sh).

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

set(_YOMIRA_LAYER_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

# Engine folders under src, lowest layer first; the folders of one layer share a string. The
# library links in src/CMakeLists.txt follow the same order (checked at configure time).
set(YOMIRA_ENGINE_LAYERS
    util
    japanese
    engine
    dictmanager/archive
    kanji
    "formats handwriting"
    "dictset handwriting/imaging"
    study
    dictmanager/install)
# View folders, lowest layer first.
set(YOMIRA_VIEW_LAYERS
    "gui/core plugin"
    "japanese/gui engine/gui"
    "kanji/gui widgets dictset/gui"
    "documents study/gui"
    "browser handwriting/gui"
    handwriting/imaging/gui
    dictmanager
    dictmanager/gui
    mainwindow
    app)

# Engine folders the views reach only through interfaces, except the folder's own view half
# and the application: the formats (views use the dictionary interface) and the developer image
# pipeline (the application installs its queries).
set(YOMIRA_HIDDEN_FROM_VIEWS formats handwriting/imaging)
set(_YOMIRA_VIEWS_SEEING_ALL app)

# Qt modules an engine file must not include.
set(_YOMIRA_VIEW_MODULE_PATTERN
    "^Qt(Gui|Widgets|WebEngine[A-Za-z]*|Multimedia[A-Za-z]*|Svg[A-Za-z]*|Pdf[A-Za-z]*|DBus|PrintSupport|OpenGL[A-Za-z]*|Quick[A-Za-z]*|Qml[A-Za-z]*)(/|$)")

# The kind (engine or view) and layer number of each folder of the order, and one pattern that
# matches the folder a path under src belongs to: the longest first, so that
# handwriting/imaging/gui is tried before handwriting/imaging and handwriting.
function(_yomira_index_folders)
  set(keyed)
  foreach(kind engine view)
    string(TOUPPER "${kind}" upper)
    set(index 0)
    foreach(layer IN LISTS YOMIRA_${upper}_LAYERS)
      string(REPLACE " " ";" members "${layer}")
      foreach(folder IN LISTS members)
        set(_YOMIRA_KIND_${folder} ${kind} PARENT_SCOPE)
        set(_YOMIRA_LAYER_${folder} ${index} PARENT_SCOPE)
        string(LENGTH "${folder}" length)
        math(EXPR key "1000 - ${length}")
        list(APPEND keyed "${key}|${folder}")
      endforeach()
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  list(SORT keyed)
  list(TRANSFORM keyed REPLACE "^[0-9]+\\|" "")
  list(JOIN keyed "|" alternatives)
  set(_YOMIRA_FOLDER_PATTERN "^(${alternatives})/" PARENT_SCOPE)
endfunction()
_yomira_index_folders()

# The folder of the order that holds a path relative to src, or empty.
function(_yomira_folder_of path out)
  if(path MATCHES "${_YOMIRA_FOLDER_PATTERN}")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The kind (engine or view) and layer number of a folder of the order.
function(_yomira_layer_of folder kind_out layer_out)
  set(${kind_out} "${_YOMIRA_KIND_${folder}}" PARENT_SCOPE)
  set(${layer_out} "${_YOMIRA_LAYER_${folder}}" PARENT_SCOPE)
endfunction()

# Why a file of folder `from` may not use folder `to`, or empty when it may. Both are folders
# of the order.
function(_yomira_folder_fault from to out)
  set(fault "")
  if(NOT from STREQUAL to)
    _yomira_layer_of("${from}" from_kind from_layer)
    _yomira_layer_of("${to}" to_kind to_layer)
    if(from_kind STREQUAL "engine" AND to_kind STREQUAL "view")
      if(to MATCHES "(^|/)gui(/|$)")
        set(fault "a gui/ header")
      else()
        set(fault "a view folder's header")
      endif()
    elseif(from_kind STREQUAL "view" AND to IN_LIST YOMIRA_HIDDEN_FROM_VIEWS)
      if(NOT from IN_LIST _YOMIRA_VIEWS_SEEING_ALL AND NOT from STREQUAL "${to}/gui")
        set(fault "a header hidden from the views (${to})")
      endif()
    elseif(from_kind STREQUAL to_kind)
      if(to_layer GREATER from_layer)
        set(fault "a header of a higher layer (${to})")
      elseif(to_layer EQUAL from_layer)
        set(fault "a header of another folder of its layer (${to})")
      endif()
    endif()
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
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

# Why an engine file may not include a header from outside the tree, or empty.
function(_yomira_library_header_fault header view_dirs qt_root out)
  set(fault "")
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
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()

# The path under src that an include of the file (path relative to src) names, or empty for a
# header from outside the tree. "..." looks beside the file first; both forms then look in src.
function(_yomira_resolve_include src_dir file bracket header out)
  set(resolved "")
  if(bracket STREQUAL "\"")
    get_filename_component(dir "${file}" DIRECTORY)
    cmake_path(APPEND dir "${header}" OUTPUT_VARIABLE beside)
    cmake_path(NORMAL_PATH beside)
    # A relative path that climbs is meant from the file's folder, whether or not it exists.
    if(header MATCHES "^\\.\\.?/" OR EXISTS "${src_dir}/${beside}")
      set(resolved "${beside}")
    endif()
  endif()
  if(NOT resolved)
    cmake_path(NORMAL_PATH header OUTPUT_VARIABLE resolved)
    string(REGEX MATCH "^[^/]+" top "${resolved}")
    _yomira_folder_of("${resolved}" folder)
    if(NOT folder AND NOT (resolved MATCHES "/" AND IS_DIRECTORY "${src_dir}/${top}"))
      set(resolved "")
    endif()
  endif()
  if(resolved MATCHES "^\\.\\./")
    set(resolved "")
  endif()
  set(${out} "${resolved}" PARENT_SCOPE)
endfunction()

# The offending includes of the files under source_dir/src into `faults`, one "file: #include x
# (why)" line each, and the include arrows between folders into `arrows`, one "from -> to count"
# line each.
function(_yomira_layer_faults source_dir qt_root faults_out arrows_out)
  _yomira_view_module_dirs("${qt_root}" view_dirs)
  set(src_dir "${source_dir}/src")
  set(faults)
  set(arrow_keys)
  file(GLOB_RECURSE files RELATIVE "${src_dir}"
       "${src_dir}/*.h" "${src_dir}/*.hpp" "${src_dir}/*.cpp" "${src_dir}/*.c")
  list(SORT files)
  foreach(file IN LISTS files)
    _yomira_folder_of("${file}" from)
    if(NOT from)
      list(APPEND faults "src/${file}: in a folder outside the layer order")
      continue()
    endif()
    string(LENGTH "${from}/" skip)
    string(SUBSTRING "${file}" ${skip} -1 inner)
    if(inner MATCHES "(^|/)gui/")
      list(APPEND faults "src/${file}: in a gui/ folder outside the layer order")
      continue()
    endif()
    _yomira_layer_of("${from}" from_kind from_layer)
    file(STRINGS "${src_dir}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(bracket "${CMAKE_MATCH_1}")
      set(header "${CMAKE_MATCH_2}")
      if(bracket STREQUAL "<")
        set(written "<${header}>")
      else()
        set(written "\"${header}\"")
      endif()
      _yomira_resolve_include("${src_dir}" "${file}" "${bracket}" "${header}" target)
      set(fault "")
      if(NOT target)
        if(from_kind STREQUAL "engine")
          _yomira_library_header_fault("${header}" "${view_dirs}" "${qt_root}" fault)
        endif()
      else()
        _yomira_folder_of("${target}" to)
        if(to)
          string(LENGTH "${to}/" skip)
          string(SUBSTRING "${target}" ${skip} -1 inner)
        endif()
        if(from_kind STREQUAL "engine" AND target MATCHES "(^|/)gui/")
          set(fault "a gui/ header")
        elseif(NOT to OR inner MATCHES "(^|/)gui/")
          # A view half that the order does not name is outside it, not part of its folder.
          string(REGEX MATCH "^([^/]+/)*gui/|^[^/]+" to "${target}")
          string(REGEX REPLACE "/$" "" to "${to}")
          set(fault "a folder outside the layer order (${to})")
        else()
          _yomira_folder_fault("${from}" "${to}" fault)
        endif()
        if(NOT to STREQUAL from)
          string(MAKE_C_IDENTIFIER "${from}>${to}" key)
          if(NOT DEFINED arrow_${key})
            set(arrow_${key} 0)
            list(APPEND arrow_keys "${from} -> ${to}|${key}")
          endif()
          math(EXPR arrow_${key} "${arrow_${key}} + 1")
          if(fault)
            set(arrow_fault_${key} "${fault}")
          endif()
        endif()
      endif()
      if(fault)
        list(APPEND faults "src/${file}: #include ${written} (${fault})")
      endif()
    endforeach()
  endforeach()
  list(SORT arrow_keys)
  set(arrows)
  foreach(entry IN LISTS arrow_keys)
    string(REGEX REPLACE "\\|.*$" "" arrow "${entry}")
    string(REGEX REPLACE "^.*\\|" "" key "${entry}")
    set(line "${arrow} ${arrow_${key}}")
    if(DEFINED arrow_fault_${key})
      string(APPEND line "  UPWARD: ${arrow_fault_${key}}")
    endif()
    list(APPEND arrows "${line}")
  endforeach()
  set(${faults_out} "${faults}" PARENT_SCOPE)
  set(${arrows_out} "${arrows}" PARENT_SCOPE)
endfunction()

function(_yomira_report_layer_faults faults)
  if(faults)
    list(JOIN faults "\n  " listed)
    message(FATAL_ERROR "Sources break the layers:\n  ${listed}")
  endif()
endfunction()

# The folders of the order that hold a library's sources.
function(_yomira_library_folders target src_dir out)
  get_target_property(sources ${target} SOURCES)
  set(folders)
  foreach(source IN LISTS sources)
    cmake_path(IS_PREFIX src_dir "${source}" NORMALIZE inside)
    if(inside)
      cmake_path(RELATIVE_PATH source BASE_DIRECTORY "${src_dir}" OUTPUT_VARIABLE relative)
      _yomira_folder_of("${relative}" folder)
      if(folder)
        list(APPEND folders "${folder}")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# The libraries link along the same order as the includes: a library links no library of a
# folder its own folders may not include.
function(_yomira_link_faults out)
  set(src_dir "${PROJECT_SOURCE_DIR}/src")
  get_property(targets GLOBAL PROPERTY YOMIRA_LIBRARIES)
  foreach(target IN LISTS targets)
    _yomira_library_folders(${target} "${src_dir}" folders_${target})
  endforeach()
  set(faults)
  foreach(target IN LISTS targets)
    # Private links too: a library linked only for its sources is still used by them.
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(linked IN LISTS links)
      if(NOT linked IN_LIST targets)
        continue()
      endif()
      foreach(from IN LISTS folders_${target})
        foreach(to IN LISTS folders_${linked})
          _yomira_folder_fault("${from}" "${to}" fault)
          # A library spread over several layers (the core's view half) links its own folders.
          if(fault AND NOT to IN_LIST folders_${target})
            string(REPLACE "header" "library" fault "${fault}")
            list(APPEND faults "${target} (${from}) links ${linked} (${to}): ${fault}")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES faults)
  set(${out} "${faults}" PARENT_SCOPE)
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

# Checks now, and adds the build step that checks again when a source changes.
function(yomira_check_source_layers)
  _yomira_qt_include_root(qt_root)
  if(NOT qt_root)
    message(FATAL_ERROR "The source layer check needs Qt6::Core's include folder")
  endif()
  _yomira_layer_faults("${PROJECT_SOURCE_DIR}" "${qt_root}" faults arrows)
  _yomira_report_layer_faults("${faults}")
  _yomira_link_faults(link_faults)
  if(link_faults)
    list(JOIN link_faults "\n  " listed)
    message(FATAL_ERROR "Libraries link against the layers:\n  ${listed}")
  endif()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/src/*.h" "${PROJECT_SOURCE_DIR}/src/*.hpp"
       "${PROJECT_SOURCE_DIR}/src/*.cpp" "${PROJECT_SOURCE_DIR}/src/*.c")
  set(stamp "${CMAKE_BINARY_DIR}/source-layers.stamp")
  add_custom_command(OUTPUT "${stamp}"
      COMMAND "${CMAKE_COMMAND}" "-DYOMIRA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
              "-DYOMIRA_QT_INCLUDE_ROOT=${qt_root}" -P "${_YOMIRA_LAYER_SCRIPT}"
      COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
      DEPENDS ${sources} "${_YOMIRA_LAYER_SCRIPT}"
      COMMENT "Checking the layers of the sources"
      VERBATIM)
  add_custom_target(yomira_source_layers ALL DEPENDS "${stamp}")
  set(YOMIRA_QT_INCLUDE_ROOT "${qt_root}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND YOMIRA_SOURCE_DIR)
  _yomira_layer_faults("${YOMIRA_SOURCE_DIR}" "${YOMIRA_QT_INCLUDE_ROOT}" faults arrows)
  if(YOMIRA_PRINT_ARROWS)
    list(JOIN arrows "\n" printed)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${printed}")
  endif()
  _yomira_report_layer_faults("${faults}")
endif()
