#pragma once

// The name of the calling function, for diagnostics.

#include <QString>

namespace Extensions {
// The demangled name of the function that called the caller: a function that A::foo() called
// gets "A::foo()". The raw stack entry when it carries no symbol name (an executable built
// without exported symbols); "Caller not found! :(" when the stack is too short.
QString findCallerMethod();
// The demangled function of one backtrace_symbols entry, "prog(_ZN1A3fooEv+0x1a) [0x4005]"
// giving "A::foo()"; the entry itself when it names no function.
QString methodOfStackEntry(const QString& entry);
} // namespace Extensions
