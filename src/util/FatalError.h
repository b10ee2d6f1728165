#pragma once

// The engine's way out when it cannot go on (memory exhausted, an index file that cannot be
// created, essential data missing): prints "FatalError <message>" to standard output and ends
// the process with a failure status.
[[noreturn]] void FatalError(const char* message);
