# Sanitizer and fuzzing builds. Each needs a build tree of its own (the flags reach every
# target of the tree); scripts/test.sh --sanitize / --tsan and scripts/fuzz.sh make them.
#
#   YOMIRA_SANITIZE=ON or address   AddressSanitizer with UBSan; any report fails its test
#   YOMIRA_SANITIZE=thread          ThreadSanitizer
#   YOMIRA_LIBFUZZER=ON             (clang) libFuzzer programs from fuzz/, with every library
#                                   of the tree instrumented for coverage, ASan and UBSan

set(YOMIRA_SANITIZE OFF CACHE STRING "Sanitizers: OFF, ON (= address: ASan + UBSan) or thread")
set_property(CACHE YOMIRA_SANITIZE PROPERTY STRINGS OFF ON address thread)
option(YOMIRA_LIBFUZZER "Build the fuzz targets with libFuzzer (clang only)" OFF)

string(TOLOWER "${YOMIRA_SANITIZE}" _sanitize)
set(_address_flags -fsanitize=address,undefined -fno-sanitize-recover=all)
if(_sanitize STREQUAL "thread")
  set(_sanitizer_flags -fsanitize=thread)
elseif(_sanitize MATCHES "^(on|yes|true|1|address)$")
  set(_sanitizer_flags ${_address_flags})
  set(YOMIRA_ADDRESS_SANITIZER ON)
elseif(_sanitize MATCHES "^(off|no|false|0|)$")
  set(_sanitizer_flags)
else()
  message(FATAL_ERROR "YOMIRA_SANITIZE is OFF, ON, address or thread, not '${YOMIRA_SANITIZE}'")
endif()

if(YOMIRA_LIBFUZZER)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "YOMIRA_LIBFUZZER needs clang (CXX=clang++)")
  endif()
  if(_sanitize STREQUAL "thread")
    message(FATAL_ERROR "YOMIRA_LIBFUZZER runs with ASan and UBSan, not with ThreadSanitizer")
  endif()
  # Coverage of the libraries too, or the fuzzer sees only the harness's own branches.
  set(_sanitizer_flags -fsanitize=fuzzer-no-link ${_address_flags})
endif()

if(_sanitizer_flags)
  add_compile_options(${_sanitizer_flags} -fno-omit-frame-pointer)
  # The link needs the runtimes only; -fno-sanitize-recover is a compile option.
  list(FILTER _sanitizer_flags INCLUDE REGEX "^-fsanitize=")
  list(FILTER _sanitizer_flags EXCLUDE REGEX "fuzzer-no-link")
  add_link_options(${_sanitizer_flags})
endif()

# Gives a program the sanitizers' run-time defaults in a sanitizer tree. The test programs have
# them (yomira_add_test); the programs and helpers they start need them too, since the tests
# read their exit status and output.
function(yomira_add_sanitizer_defaults target)
  if(YOMIRA_SANITIZE)
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support/SanitizerOptions.cpp")
  endif()
endfunction()
