#pragma once

// The engine's way out when it cannot go on (memory exhausted, an index file that cannot be
// created, essential data missing): prints "FatalError <message>" to standard output and ends
// the process with a failure status.
[[noreturn]] void FatalError(const char* message);

// The one way out of the process for every fatal stop (FatalError, an allocation that must
// succeed, a full container): prints the text as it stands to standard output and ends the
// process with a failure status, without running exit handlers or static destructors.
[[noreturn]] void endProcessFatally(const char* text);

// The status a fatal stop ends the process with: EXIT_FAILURE unless the program sets its own,
// as a command-line tool does whose 1 already means something else ("nothing found").
void setFatalExitStatus(int status);
