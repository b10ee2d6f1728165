# No code under src handles the application's pending events from inside a job: a job that does
# lets a window re-enter itself (a second search while the first is half done, a click on a
# menu item that frees what the job reads). Long work runs on workers and reports through
# queued signals instead.
#   cmake -DYOMIRA_SOURCE_DIR=<tree> -P CheckNoEventPumping.cmake
# exits with an error naming every line that pumps events.

cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE sources "${YOMIRA_SOURCE_DIR}/src/*.cpp" "${YOMIRA_SOURCE_DIR}/src/*.h")
set(offending "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "processEvents|sendPostedEvents")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH relative "${YOMIRA_SOURCE_DIR}" "${source}")
    string(STRIP "${line}" line)
    string(APPEND offending "\n  ${relative}: ${line}")
  endforeach()
endforeach()
if(offending)
  message(FATAL_ERROR "Events handled from inside a job:${offending}")
endif()
