# yomira_unity_groups(<target> <sources...>)
# Compiles a test program's files in batches, each batch as one translation unit, so that the
# Qt and GoogleTest headers are read once per batch rather than once per file. Inside a batch
# every file's anonymous namespace and file-scope names share one scope, so a batch never holds
# two files that define the same name at file scope. A file that defines a name some test header
# also declares, defines a macro or imports a namespace of its own is compiled alone: each would
# reach into the files next to it. Files are read as they are written here: declarations start at the
# line's first column.
# A file can be kept out of every batch with the source property SKIP_UNITY_BUILD_INCLUSION.
option(YOMIRA_UNITY_BUILD "Compile the test programs' files in batches" ON)
set(YOMIRA_UNITY_BATCH_SIZE 8 CACHE STRING "Most files in one batch of a test program")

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

# Sets <names> to the names <path> declares at file scope and <alone> to TRUE when the file
# must be compiled on its own.
function(_yomira_unity_scan path names alone)
  file(STRINGS "${path}" lines REGEX "^[A-Za-z_#]")
  set(found)
  set(single FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^#[ \t]*define")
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
endfunction()

# The names the test headers declare, read once.
function(_yomira_unity_helper_names out)
  get_property(known GLOBAL PROPERTY _YOMIRA_UNITY_HELPER_NAMES SET)
  if(NOT known)
    file(GLOB_RECURSE headers "${PROJECT_SOURCE_DIR}/tests/*.h")
    set(all)
    foreach(header IN LISTS headers)
      _yomira_unity_scan("${header}" names alone)
      list(APPEND all ${names})
    endforeach()
    list(REMOVE_DUPLICATES all)
    set_property(GLOBAL PROPERTY _YOMIRA_UNITY_HELPER_NAMES "${all}")
  endif()
  get_property(all GLOBAL PROPERTY _YOMIRA_UNITY_HELPER_NAMES)
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(yomira_unity_groups target)
  if(NOT YOMIRA_UNITY_BUILD OR YOMIRA_UNITY_BATCH_SIZE LESS 2)
    return()
  endif()
  _yomira_unity_helper_names(helper_names)
  # Each batch keeps its files' names and its size.
  set(batches 0)
  foreach(source IN LISTS ARGN)
    get_source_file_property(skip "${source}" TARGET_DIRECTORY ${target}
        SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      continue()
    endif()
    _yomira_unity_scan("${source}" names alone)
    if(alone)
      continue()
    endif()
    # A file that defines a name some test header also declares is compiled alone: in a batch
    # it would meet the header's through any other file that includes it.
    set(shadows FALSE)
    foreach(name IN LISTS names)
      if(name IN_LIST helper_names)
        set(shadows TRUE)
        break()
      endif()
    endforeach()
    if(shadows)
      continue()
    endif()
    set(chosen "")
    foreach(batch RANGE ${batches})
      if(batch EQUAL 0 OR _size_${batch} GREATER_EQUAL YOMIRA_UNITY_BATCH_SIZE)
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
  foreach(batch RANGE ${batches})
    if(batch GREATER 0 AND _size_${batch} GREATER 1)
      set_source_files_properties(${_files_${batch}} TARGET_DIRECTORY ${target}
          PROPERTIES UNITY_GROUP "batch${batch}")
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC warns of every test fixture in an anonymous namespace of an included file; in a batch,
  # every file but the batch's own is one.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
