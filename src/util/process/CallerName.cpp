#include "util/process/CallerName.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <cxxabi.h>
#include <execinfo.h>

namespace {

// Frames enough to reach the caller's caller below any added by instrumentation.
constexpr int kStackDepth = 16;

} // namespace

namespace Extensions {

// Not inlined: its return address must lie in the function that asks.
__attribute__((noinline)) QString findCallerMethod()
{
    // Found by that return address, as tools such as sanitizers add frames of their own.
    void* const asker = __builtin_return_address(0);
    void* frames[kStackDepth];
    const int count = backtrace(frames, kStackDepth);
    const auto found = std::find(frames, frames + count, asker);
    if (found + 1 >= frames + count)
        return QStringLiteral("Caller not found! :(");
    const std::unique_ptr<char*, decltype(&std::free)> symbols(
        backtrace_symbols(found + 1, 1), &std::free);
    if (!symbols)
        return QStringLiteral("Caller not found! :(");
    return methodOfStackEntry(QString::fromLocal8Bit(symbols.get()[0]));
}

QString methodOfStackEntry(const QString& entry)
{
    // glibc writes "module(symbol+offset) [address]"; the module path may hold parentheses.
    const qsizetype close = entry.lastIndexOf(u')');
    const qsizetype open = close < 0 ? -1 : entry.lastIndexOf(u'(', close);
    const qsizetype plus = open < 0 ? -1 : entry.lastIndexOf(u'+', close);
    if (plus <= open + 1)
        return entry;
    const QByteArray symbol = entry.mid(open + 1, plus - open - 1).toLatin1();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(symbol.constData(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || !demangled)
        return QString::fromLatin1(symbol);
    return QString::fromLatin1(demangled.get());
}

} // namespace Extensions
