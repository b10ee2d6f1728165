# yomira_unity_groups(<target> HEADERS <folder> SIZE <n> [LIBRARY] SOURCES <files...>)
# Compiles a target's files in batches, each batch as one translation unit, so that the Qt,
# standard and GoogleTest headers are read once per batch rather than once per file. Inside a
# batch every file's anonymous namespace and file-scope names share one scope, so a batch never
# holds two files that define the same name at file scope. A file that defines a name some header
# under <folder> declares, defines a macro, imports a namespace of its own or uses a word Qt
# takes for a macro is compiled alone: each would reach into the files next to it or be reached. Files are read as they
# are written here: declarations start at the line's first column. A LIBRARY's files implement the
# headers they include and may define what those declare; a test program's files that do so are
# support files shared between programs, compiled alone.
# A file can be kept out of every batch with the source property SKIP_UNITY_BUILD_INCLUSION.
# The batch files name their sources by a path relative to themselves, so two checkouts of the
# tree write the same batches and ccache (base_dir) serves one's objects to the other; CMake's
# own unity files would name each source by its absolute path.
option(YOMIRA_UNITY_BUILD "Compile the libraries' and test programs' files in batches" ON)
set(YOMIRA_UNITY_BATCH_SIZE 8 CACHE STRING "Most files in one batch of a test program")
# A library's batch is compiled again whenever one of its files changes: small batches keep
# the rebuild after an edit short.
set(YOMIRA_UNITY_LIBRARY_BATCH_SIZE 3 CACHE STRING "Most files in one batch of a library")

# Namespaces whose import changes no name a batched file defines (the test helpers' names are
# kept out of batches).
set(_yomira_unity_harmless_imports
    Qt::StringLiterals Qt::Literals::StringLiterals std::chrono_literals std::string_literals
    std::literals yomira::test)
# Macros that declare their own unique names (a repeated suite and test name fails to link).
set(_yomira_unity_unique_macros
    TEST TEST_F TEST_P TYPED_TEST TYPED_TEST_P TYPED_TEST_SUITE TYPED_TEST_SUITE_P
    INSTANTIATE_TEST_SUITE_P INSTANTIATE_TYPED_TEST_SUITE_P REGISTER_TYPED_TEST_SUITE_P
    return namespace template extern)

# Headers that declare a name some other header declares as a different kind of thing where the
# reading below cannot see it (an enumerator): a file that includes one is compiled alone.
# The script classes and the index coder both name kScriptLatin.
set(_yomira_unity_clashing_headers japanese/ScriptClasses.h)
list(JOIN _yomira_unity_clashing_headers "|" _yomira_unity_clashing_pattern)
string(REPLACE "." "\\." _yomira_unity_clashing_pattern "${_yomira_unity_clashing_pattern}")

# Sets <names> to the names <path> declares at file scope, <alone> to TRUE when the file must be
# compiled on its own and <includes> to the files it includes by quoted name.
function(_yomira_unity_scan path names alone includes)
  file(STRINGS "${path}" lines REGEX "^[A-Za-z_#]")
  set(found)
  set(included)
  set(single FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^#[ \t]*include[ \t]*\"([^\"]+)\"")
      list(APPEND included "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^#[ \t]*define" OR line MATCHES "^#[ \t]*include[ \t]*\"[^\"]+\\.moc\"")
      # A file that includes its own moc output is read by AUTOMOC as a source of its own.
      set(single TRUE)
    elseif(line MATCHES "^using namespace ([A-Za-z_:]+)")
      if(NOT CMAKE_MATCH_1 IN_LIST _yomira_unity_harmless_imports)
        set(single TRUE)
      endif()
    elseif(line MATCHES "^(class|struct|union|enum)[ \t]+[A-Za-z_0-9]+[ \t]*;")
      # A forward declaration: the same one in two files is no conflict.
    elseif(line MATCHES "^(class|struct|union|enum)([ \t]+(class|struct))?[ \t]+([A-Za-z_][A-Za-z_0-9]*)")
      list(APPEND found "${CMAKE_MATCH_4}")
    elseif(line MATCHES "^using[ \t]+([A-Za-z_][A-Za-z_0-9]*)[ \t]*=")
      list(APPEND found "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^([^=(;{]*[ \t*&>])?([A-Za-z_][A-Za-z_0-9]*)[ \t]*[(=[{;]")
      if(NOT CMAKE_MATCH_2 IN_LIST _yomira_unity_unique_macros)
        list(APPEND found "${CMAKE_MATCH_2}")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${names} ${found} PARENT_SCOPE)
  set(${alone} ${single} PARENT_SCOPE)
  set(${includes} ${included} PARENT_SCOPE)
endfunction()

# The Qt headers define slots, signals, emit, foreach and forever as macros. Sets <out> to TRUE
# when <path> uses one of these words without including Qt itself: it means its own name, which a
# Qt header met in a batch or a precompiled header would take away.
function(yomira_uses_qt_words_plainly path out)
  file(STRINGS "${path}" lines REGEX "(^|[^A-Za-z0-9_])(slots|signals|emit|foreach|forever)([^A-Za-z0-9_]|$)|^[ \t]*#[ \t]*include[ \t]*<Q")
  set(names FALSE)
  set(qt FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<Q")
      set(qt TRUE)
    else()
      # A word in a comment is no name.
      string(REGEX REPLACE "//.*" "" code "${line}")
      if(code MATCHES "(^|[^A-Za-z0-9_])(slots|signals|emit|foreach|forever)([^A-Za-z0-9_]|$)")
        set(names TRUE)
      endif()
    endif()
  endforeach()
  if(names AND NOT qt)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Reads the headers under <folder> once: sets <out> to every name they declare, and keeps each
# header's own names for _yomira_unity_included_names.
function(_yomira_unity_header_names folder out)
  get_property(known GLOBAL PROPERTY "_yomira_unity_names:${folder}" SET)
  if(NOT known)
    file(GLOB_RECURSE headers "${folder}/*.h")
    set(all)
    foreach(header IN LISTS headers)
      _yomira_unity_scan("${header}" names alone included)
      set_property(GLOBAL PROPERTY "_yomira_unity_names:${header}" "${names}")
      list(APPEND all ${names})
    endforeach()
    list(REMOVE_DUPLICATES all)
    set_property(GLOBAL PROPERTY "_yomira_unity_names:${folder}" "${all}")
  endif()
  get_property(all GLOBAL PROPERTY "_yomira_unity_names:${folder}")
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Sets <out> to the names the headers under <folder> that <source> includes declare: a file
# defines those as their implementation (or the plain build would fail on them already).
function(_yomira_unity_included_names source folder includes out)
  get_filename_component(here "${source}" DIRECTORY)
  set(result)
  foreach(include IN LISTS includes)
    foreach(base IN ITEMS "${here}" "${folder}")
      get_property(names GLOBAL PROPERTY "_yomira_unity_names:${base}/${include}")
      list(APPEND result ${names})
    endforeach()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(yomira_unity_groups target)
  cmake_parse_arguments(ARG "LIBRARY" "HEADERS;SIZE" "SOURCES" ${ARGN})
  if(NOT YOMIRA_UNITY_BUILD OR ARG_SIZE LESS 2)
    return()
  endif()
  _yomira_unity_header_names("${ARG_HEADERS}" header_names)
  # Each batch keeps its files' names and its size.
  set(batches 0)
  foreach(source IN LISTS ARG_SOURCES)
    get_source_file_property(skip "${source}" TARGET_DIRECTORY ${target}
        SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      continue()
    endif()
    _yomira_unity_scan("${source}" names alone includes)
    yomira_uses_qt_words_plainly("${source}" plain)
    if(alone OR plain)
      continue()
    endif()
    set(clashing ${includes})
    list(FILTER clashing INCLUDE REGEX "^(${_yomira_unity_clashing_pattern})$")
    if(clashing)
      continue()
    endif()
    # A file that defines a name some header also declares is compiled alone: in a batch
    # it would meet the header's through any other file that includes it.
    set(own_names)
    if(ARG_LIBRARY)
      _yomira_unity_included_names("${source}" "${ARG_HEADERS}" "${includes}" own_names)
    endif()
    set(shadows FALSE)
    foreach(name IN LISTS names)
      if(name IN_LIST header_names AND NOT name IN_LIST own_names)
        set(shadows TRUE)
        break()
      endif()
    endforeach()
    if(shadows)
      continue()
    endif()
    set(chosen "")
    foreach(batch RANGE ${batches})
      if(batch EQUAL 0 OR _size_${batch} GREATER_EQUAL ARG_SIZE)
        continue()
      endif()
      set(clash FALSE)
      foreach(name IN LISTS names)
        if(name IN_LIST _names_${batch})
          set(clash TRUE)
          break()
        endif()
      endforeach()
      if(NOT clash)
        set(chosen ${batch})
        break()
      endif()
    endforeach()
    if(chosen STREQUAL "")
      math(EXPR batches "${batches} + 1")
      set(chosen ${batches})
      set(_size_${chosen} 0)
      set(_names_${chosen})
    endif()
    math(EXPR _size_${chosen} "${_size_${chosen}} + 1")
    list(APPEND _names_${chosen} ${names})
    list(APPEND _files_${chosen} "${source}")
  endforeach()
  # A batch of one file gains nothing: it is compiled as it stands.
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}")
  foreach(batch RANGE ${batches})
    if(batch GREATER 0 AND _size_${batch} GREATER 1)
      set(content "// Generated: the batch's files compiled as one.\n")
      foreach(source IN LISTS _files_${batch})
        file(RELATIVE_PATH relative "${folder}" "${source}")
        string(APPEND content "#include \"${relative}\"\n")
      endforeach()
      set(batch_file "${folder}/batch${batch}.cpp")
      file(CONFIGURE OUTPUT "${batch_file}" CONTENT "${content}")
      set_source_files_properties(${_files_${batch}} TARGET_DIRECTORY ${target}
          PROPERTIES HEADER_FILE_ONLY ON)
      target_sources(${target} PRIVATE "${batch_file}")
    endif()
  endforeach()
  # GCC warns of every class that uses a type of an included file's anonymous namespace (each
  # test fixture, say); in a batch every file is an included file.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
