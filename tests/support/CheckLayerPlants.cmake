# Runs the source layer check over the planted tree in layer-plants/ and fails unless it
# reports exactly the planted includes. Arguments: -DLAYER_SCRIPT=... -DQT_INCLUDE_ROOT=...
cmake_minimum_required(VERSION 3.25)
set(plants "${CMAKE_CURRENT_LIST_DIR}/layer-plants")
execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DYOMIRA_SOURCE_DIR=${plants}"
            "-DYOMIRA_QT_INCLUDE_ROOT=${QT_INCLUDE_ROOT}" -P "${LAYER_SCRIPT}"
    RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "The layer check passed a tree with planted includes")
endif()
set(expected
    "src/util/Planted.h: #include \"japanese/EncodingTable.h\" (a header of a higher layer (japanese))"
    "src/engine/Planted.cpp: #include <QtGui/QColor> (a view library's header)"
    "src/engine/Planted.cpp: #include <QColor> (a QtGui class header)"
    "src/engine/Planted.cpp: #include <QtWidgets> (a view library's header)"
    "src/engine/Planted.cpp: #include \"util/gui/TextFonts.h\" (a gui/ header)"
    "src/engine/Planted.cpp: #include \"widgets/ResultView.h\" (a view folder's header)")
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "Not reported: ${line}\nThe check said:\n${output}")
  endif()
endforeach()
# Each planted include once, nothing else: one report line per expected line.
string(REGEX MATCHALL "src/[^ \n]+: #include" reported "${output}")
list(LENGTH reported count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
  message(FATAL_ERROR "Reported ${count} includes, planted ${wanted}:\n${output}")
endif()
