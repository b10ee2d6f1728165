# Target helpers: one library per source folder, one test program per test folder,
# and the check that keeps the engine free of the view libraries.

set(YOMIRA_FORBIDDEN_IN_ENGINE
    Qt6::Gui Qt6::Widgets Qt6::WebEngineWidgets Qt6::WebEngineCore Qt6::Pdf
    Qt6::PdfWidgets Qt6::Multimedia Qt6::Svg Qt6::PrintSupport Qt6::DBus)

# yomira_add_library(<target> LAYER engine|view DIRS <folders under src> [LINK <libs>]
#                    [LINK_PRIVATE <libs>])
# Sources are the files directly inside each folder; a gui/ subfolder is its own target. LINK
# names the libraries the target's headers expose (what links the target gets them too),
# LINK_PRIVATE those only its sources use.
# The target's include folder holds links to its own headers under their paths from src, so
# that "util/files/X.h" reads the same everywhere while a file can include only the headers of
# its own library and of those it reaches through public links: an include the layers forbid
# fails to compile.
function(yomira_add_library target)
  cmake_parse_arguments(ARG "" "LAYER" "DIRS;LINK;LINK_PRIVATE" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp"
         "${PROJECT_SOURCE_DIR}/src/${dir}/*.c"
         "${PROJECT_SOURCE_DIR}/src/${dir}/*.h")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    message(STATUS "${target}: no sources yet, not built")
    return()
  endif()
  add_library(${target} STATIC ${sources})
  _yomira_include_root(${target} include_root ${sources})
  target_include_directories(${target} PUBLIC "${include_root}")
  target_link_libraries(${target} PUBLIC ${ARG_LINK} PRIVATE ${ARG_LINK_PRIVATE})
  set_target_properties(${target} PROPERTIES YOMIRA_LAYER "${ARG_LAYER}")
  set(cxx_sources ${sources})
  list(FILTER cxx_sources INCLUDE REGEX "\\.cpp$")
  yomira_unity_groups(${target} HEADERS "${PROJECT_SOURCE_DIR}/src"
      SIZE ${YOMIRA_UNITY_LIBRARY_BATCH_SIZE} LIBRARY SOURCES ${cxx_sources})
  yomira_precompile_headers(${target} ${ARG_LAYER})
  set_property(GLOBAL APPEND PROPERTY YOMIRA_LIBRARIES ${target})
endfunction()

# Makes <target>'s include folder, a link per header of <sources> at its path from src (an
# existing folder is made again, so a removed header's link goes), and sets <out> to it.
function(_yomira_include_root target out)
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  file(REMOVE_RECURSE "${root}")
  foreach(source IN LISTS ARGN)
    if(source MATCHES "\\.h$")
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}/src" "${source}")
      get_filename_component(folder "${root}/${relative}" DIRECTORY)
      file(MAKE_DIRECTORY "${folder}")
      file(CREATE_LINK "${source}" "${root}/${relative}" SYMBOLIC)
    endif()
  endforeach()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# yomira_add_test(<target> DIRS <folders under tests> LINK <libs> [GUI] [STANDALONE]
#                 [FIXTURES <name>] [ONE_PROCESS_SUITES <suites>])
# Test suites whose name contains "RealData" read the installed dictionaries and carry
# the ctest label "realdata"; the tests of GUI programs carry the label "display", the
# others "engine". (A discovered test takes one label: a list does not survive discovery.)
# STANDALONE tests a program that links none of the application's libraries: its test program
# goes without the tables the application loads at start-up. X11 runs a GUI program on the X
# display (the clipboard shared with other processes) instead of the offscreen platform.
# ONE_PROCESS_SUITES names suites whose shared set-up (whole dictionaries indexed) outweighs
# their tests: each runs as one ctest test, its set-up made once.
function(yomira_add_test target)
  cmake_parse_arguments(ARG "GUI;STANDALONE;X11" "FIXTURES" "DIRS;LINK;ONE_PROCESS_SUITES" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources} "${PROJECT_SOURCE_DIR}/tests/support/SanitizerOptions.cpp")
  yomira_unity_groups(${target} HEADERS "${PROJECT_SOURCE_DIR}/tests"
      SIZE ${YOMIRA_UNITY_BATCH_SIZE} SOURCES ${sources})
  # The code under test keeps the build's optimisation in its libraries; the tests' own files
  # do little work of their own and compile fastest unoptimised.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O0>)
  if(NOT ARG_STANDALONE)
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support/StartupTables.cpp")
  endif()
  if(YOMIRA_ADDRESS_SANITIZER)
    # A deferred call reads its arguments when it runs: pass the name as text.
    cmake_language(EVAL CODE
        "cmake_language(DEFER CALL _yomira_add_webengine_sanitizer_options [[${target}]])")
  endif()
  if(ARG_GUI)
    target_link_libraries(${target} PRIVATE yomira_test_main_gui ${ARG_LINK})
    yomira_precompile_headers(${target} gui_test)
    set(label display)
    set(realdata_label display)
  else()
    target_link_libraries(${target} PRIVATE yomira_test_main ${ARG_LINK})
    yomira_precompile_headers(${target} test)
    set(label engine)
    set(realdata_label realdata)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen")
  if(ARG_X11)
    set(env "QT_QPA_PLATFORM=xcb")
  endif()
  set(fixtures)
  if(ARG_FIXTURES)
    set(fixtures FIXTURES_REQUIRED ${ARG_FIXTURES})
  endif()
  # Sanitized code runs several times slower; the whole-dictionary tests need the room.
  set(timeout 300)
  set(realdata_timeout 600)
  if(YOMIRA_SANITIZE)
    math(EXPR timeout "${timeout} * 4")
    math(EXPR realdata_timeout "${realdata_timeout} * 4")
  endif()
  set(discovered_filter)
  if(ARG_ONE_PROCESS_SUITES)
    list(TRANSFORM ARG_ONE_PROCESS_SUITES APPEND ".*" OUTPUT_VARIABLE whole)
    list(JOIN whole ":" whole)
    set(discovered_filter TEST_FILTER "-${whole}")
  endif()
  # One listing per program: every start of a test program at build time costs a Qt start-up.
  gtest_discover_tests(${target}
      TEST_LIST ${target}_TESTS
      ${discovered_filter}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${timeout} ${fixtures})
  foreach(suite IN LISTS ARG_ONE_PROCESS_SUITES)
    add_test(NAME ${suite} COMMAND ${target} "--gtest_filter=${suite}.*")
    set(suite_label ${label})
    if(suite MATCHES "RealData")
      set(suite_label ${realdata_label})
    endif()
    set_tests_properties(${suite} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${realdata_timeout}
        LABELS ${suite_label} ${fixtures})
  endforeach()
  # Read by ctest after the listing (it adds labels to those a test has, so each test gets its
  # one label here). Tests that count the main thread's own CPU time per 60 Hz
  # turn run alone: beside a full parallel run a turn's work takes longer than the same work on
  # a quiet machine. The real-data tests read whole dictionaries. They carry no COST: ctest
  # orders a test with a COST of its own by that figure and never by the times it keeps
  # (tests/CMakeLists.txt).
  set(kinds "${CMAKE_CURRENT_BINARY_DIR}/${target}_test_kinds.cmake")
  file(CONFIGURE OUTPUT "${kinds}" @ONLY CONTENT [[
foreach(name IN LISTS @target@_TESTS)
  # A parameterised test's name ends in a comment with its value.
  string(REGEX REPLACE "  # .*$" "" gtest_name "${name}")
  if(gtest_name MATCHES "WindowFree")
    set_tests_properties("${name}" PROPERTIES
        LABELS @label@ TIMEOUT @realdata_timeout@ RUN_SERIAL TRUE)
  elseif(gtest_name MATCHES "RealData")
    set_tests_properties("${name}" PROPERTIES LABELS @realdata_label@ TIMEOUT @realdata_timeout@)
  else()
    set_tests_properties("${name}" PROPERTIES LABELS @label@)
  endif()
endforeach()
]])
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${kinds}")
  # The whole-program runs (scripts/test.sh --whole) start each program once, as ctest would
  # start one of its tests: in its folder, on its platform.
  set_property(GLOBAL APPEND PROPERTY YOMIRA_TEST_PROGRAMS
      "${label}\t${env}\t${CMAKE_CURRENT_BINARY_DIR}\t$<TARGET_FILE:${target}>")
endfunction()

# A test program that reaches QtWebEngine gets the AddressSanitizer defaults its Chromium needs.
# Runs once the folder is read, so that links added after yomira_add_test count.
function(_yomira_add_webengine_sanitizer_options target)
  _yomira_link_closure(${target} reached)
  if("Qt6::WebEngineCore" IN_LIST reached)
    target_sources(${target} PRIVATE
        "${PROJECT_SOURCE_DIR}/tests/support/WebEngineSanitizerOptions.cpp")
  endif()
endfunction()

# Writes the test programs of yomira_add_test, one a line: label (engine or display), the
# environment setting, the working folder and the program.
function(yomira_write_test_program_list file)
  get_property(programs GLOBAL PROPERTY YOMIRA_TEST_PROGRAMS)
  list(JOIN programs "\n" lines)
  file(GENERATE OUTPUT "${file}" CONTENT "${lines}\n")
endfunction()

function(_yomira_collect_links target out)
  set(result)
  foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(libs ${target} ${prop})
    if(libs)
      foreach(lib IN LISTS libs)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
        list(APPEND result "${lib}")
      endforeach()
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Every library the target reaches through its links, itself first; names that are not
# targets (system libraries, flags) are listed but not followed.
function(_yomira_link_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(TARGET ${current})
      _yomira_collect_links(${current} links)
      list(APPEND queue ${links})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Fails the configure step when an engine library reaches a view library or target.
function(yomira_check_engine_layers)
  get_property(targets GLOBAL PROPERTY YOMIRA_LIBRARIES)
  foreach(target IN LISTS targets)
    get_target_property(layer ${target} YOMIRA_LAYER)
    if(NOT layer STREQUAL "engine")
      continue()
    endif()
    _yomira_link_closure(${target} reached)
    foreach(current IN LISTS reached)
      if(current IN_LIST YOMIRA_FORBIDDEN_IN_ENGINE)
        message(FATAL_ERROR "Engine library ${target} links the view library ${current}")
      endif()
      if(TARGET ${current})
        get_target_property(current_layer ${current} YOMIRA_LAYER)
        if(current_layer STREQUAL "view")
          message(FATAL_ERROR "Engine library ${target} links the view target ${current}")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# Flags that let the compiler change the results of float arithmetic.
set(YOMIRA_INEXACT_FLOAT_FLAGS
    -ffast-math -Ofast -funsafe-math-optimizations -fassociative-math -freciprocal-math
    -ffinite-math-only -fno-signed-zeros -ffp-contract=fast -ffp-contract=on -mfpmath=387
    -fexcess-precision=fast -ffp-model=fast -ffp-model=aggressive)

# yomira_require_exact_float_math(<target>)
# Fails the configure step when the target would be compiled with one of the flags above: in
# CMAKE_CXX_FLAGS (for the build type), its own options, or the options its libraries pass on.
# The check runs once the current folder is read, when the target's options are complete.
function(yomira_require_exact_float_math target)
  # A deferred call reads its arguments when it runs: pass the name as text.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _yomira_check_exact_float_math [[${target}]])")
endfunction()

function(_yomira_check_exact_float_math target)
  set(flags ${CMAKE_CXX_FLAGS})
  if(CMAKE_CONFIGURATION_TYPES)
    set(configs ${CMAKE_CONFIGURATION_TYPES})
  else()
    set(configs ${CMAKE_BUILD_TYPE})
  endif()
  foreach(config IN LISTS configs)
    string(TOUPPER "${config}" config)
    list(APPEND flags ${CMAKE_CXX_FLAGS_${config}})
  endforeach()
  foreach(prop COMPILE_OPTIONS COMPILE_FLAGS)
    get_target_property(value ${target} ${prop})
    if(value)
      list(APPEND flags ${value})
    endif()
  endforeach()
  _yomira_link_closure(${target} reached)
  foreach(current IN LISTS reached)
    if(TARGET ${current})
      get_target_property(value ${current} INTERFACE_COMPILE_OPTIONS)
      if(value)
        list(APPEND flags ${value})
      endif()
    endif()
  endforeach()
  string(REPLACE " " ";" flags "${flags}")
  foreach(flag IN LISTS flags)
    foreach(bad IN LISTS YOMIRA_INEXACT_FLOAT_FLAGS)
      if(flag MATCHES "^(\\$<.*:)?${bad}>?$")
        message(FATAL_ERROR "${target} stores results of float arithmetic and must be built "
                            "without ${bad}; remove it from the flags")
      endif()
    endforeach()
  endforeach()
endfunction()
