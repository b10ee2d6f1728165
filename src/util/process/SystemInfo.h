#pragma once

// Memory figures for the log, and a sleep for the engine's long loops.

#include <cstdint>

// Resident memory of this process in bytes; -1 when the system does not tell.
int64_t appResidentBytes();

// Memory available to new work, in bytes (0 when unknown). With a label it also logs the
// figure and this process's resident memory in megabytes.
uint64_t freeMemoryBytes(const char* label);

// Blocks the calling thread; durations that are not positive and finite return at once.
void sleepSeconds(double seconds);
