# Runs the source layer check over the planted tree in layer-plants/ and fails unless it
# reports exactly the planted faults, and prints the planted arrows between folders.
# Arguments: -DLAYER_SCRIPT=... -DQT_INCLUDE_ROOT=...
cmake_minimum_required(VERSION 3.25)
set(plants "${CMAKE_CURRENT_LIST_DIR}/layer-plants")
execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DYOMIRA_SOURCE_DIR=${plants}"
            "-DYOMIRA_QT_INCLUDE_ROOT=${QT_INCLUDE_ROOT}" -DYOMIRA_PRINT_ARROWS=ON
            -P "${LAYER_SCRIPT}"
    RESULT_VARIABLE result ERROR_VARIABLE faults OUTPUT_VARIABLE arrows)
if(result EQUAL 0)
  message(FATAL_ERROR "The layer check passed a tree with planted includes")
endif()

function(expect_lines output)
  foreach(line IN LISTS ARGN)
    string(FIND "${output}" "${line}" at)
    if(at LESS 0)
      message(FATAL_ERROR "Not reported: ${line}\nThe check said:\n${output}")
    endif()
  endforeach()
endfunction()

set(expected
    # Engine files: a higher engine layer in every form of include.
    "src/util/Planted.h: #include \"japanese/EncodingTable.h\" (a header of a higher layer (japanese))"
    "src/util/Planted.h: #include <engine/DictIndex.h> (a header of a higher layer (engine))"
    "src/util/text/Planted.cpp: #include \"../../engine/Dict.h\" (a header of a higher layer (engine))"
    "src/japanese/Planted.cpp: #include \"util/../engine/Dict.h\" (a header of a higher layer (engine))"
    # The later engine folders are layers of their own.
    "src/kanji/Planted.cpp: #include \"dictset/DictCenter.h\" (a header of a higher layer (dictset))"
    "src/kanji/Planted.cpp: #include \"formats/stardict/StarDict.h\" (a header of a higher layer (formats))"
    "src/kanji/Planted.cpp: #include <handwriting/KanjiData.h> (a header of a higher layer (handwriting))"
    "src/formats/epwing/Planted.cpp: #include \"handwriting/KanjiData.h\" (a header of another folder of its layer (handwriting))"
    "src/handwriting/imaging/Planted.cpp: #include \"dictset/DictCenter.h\" (a header of another folder of its layer (dictset))"
    # Views and the view libraries in an engine file.
    "src/formats/epwing/Planted.cpp: #include \"../../mainwindow/WordSearch.h\" (a view folder's header)"
    "src/formats/epwing/Planted.cpp: #include \"QtWidgets/QWidget\" (a view library's header)"
    "src/engine/Planted.cpp: #include <QtGui/QColor> (a view library's header)"
    "src/engine/Planted.cpp: #include <QColor> (a QtGui class header)"
    "src/engine/Planted.cpp: #include <QtWidgets> (a view library's header)"
    "src/engine/Planted.cpp: #include \"util/gui/TextFonts.h\" (a gui/ header)"
    "src/engine/Planted.cpp: #include \"widgets/ResultView.h\" (a view folder's header)"
    # View files: higher view layers, a view folder of the same layer, a hidden engine folder.
    "src/kanji/gui/Planted.cpp: #include \"handwriting/gui/HandWriter.h\" (a header of a higher layer (handwriting/gui))"
    "src/widgets/Planted.cpp: #include <mainwindow/WordSearch.h> (a header of a higher layer (mainwindow))"
    "src/widgets/Planted.cpp: #include \"dictset/gui/MessageBoxBridge.h\" (a header of another folder of its layer (dictset/gui))"
    "src/mainwindow/Planted.cpp: #include \"../app/AppDelegate.h\" (a header of a higher layer (app))"
    "src/mainwindow/Planted.cpp: #include \"handwriting/imaging/ShapeDetectors.h\" (a header hidden from the views (handwriting/imaging))"
    "src/documents/viewer/Planted.cpp: #include \"formats/epwing/EPWINGDict.h\" (a header hidden from the views (formats))"
    "src/documents/viewer/Planted.cpp: #include <formats/stardict/StarDict.h> (a header hidden from the views (formats))"
    # Folders the order does not name, and includes of them.
    "src/misc/Planted.cpp: in a folder outside the layer order"
    "src/formats/gui/Planted.cpp: in a gui/ folder outside the layer order"
    "src/engine/Planted.cpp: #include \"misc/Thing.h\" (a folder outside the layer order (misc))"
    "src/mainwindow/Planted.cpp: #include \"formats/gui/Thing.h\" (a folder outside the layer order (formats/gui))")
expect_lines("${faults}" ${expected})
# Each planted fault once, nothing else: one report line per expected line.
string(REGEX MATCHALL "\n +src/[^\n]+" reported "${faults}")
list(LENGTH reported count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
  message(FATAL_ERROR "Reported ${count} faults, planted ${wanted}:\n${faults}")
endif()

# The arrows between folders, counted, the upward ones marked; allowed ones unmarked.
expect_lines("${arrows}"
    "kanji -> dictset 1  UPWARD: a header of a higher layer (dictset)\n"
    "util -> engine 2  UPWARD: a header of a higher layer (engine)\n"
    "formats -> kanji 1\n"
    "handwriting/imaging -> handwriting 1\n"
    "app -> formats 1\n"
    "app -> handwriting/imaging 1\n"
    "handwriting/imaging/gui -> handwriting/imaging 1\n"
    "widgets -> dictset 1\n"
    "documents -> formats 2  UPWARD: a header hidden from the views (formats)\n")
