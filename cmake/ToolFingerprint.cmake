# cmake -DPROGRAM=<file> -DFINGERPRINT=<file> -P ToolFingerprint.cmake
# Writes the program's SHA-256 into FINGERPRINT, leaving the file untouched when it already
# holds it, so that what depends on the fingerprint is not made again.
file(SHA256 "${PROGRAM}" digest)
if(EXISTS "${FINGERPRINT}")
  file(READ "${FINGERPRINT}" recorded)
  if(recorded STREQUAL digest)
    return()
  endif()
endif()
file(WRITE "${FINGERPRINT}" "${digest}")
