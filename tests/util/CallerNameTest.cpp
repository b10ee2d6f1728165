/*
 * Checks that a raw stack entry is turned into a readable function name, first on fixed strings
 * and then on a live call chain. The live test needs two real frames above the lookup, so both
 * helpers are kept from being inlined. It accepts either the demangled name or a raw entry with an
 * offset.
 */
#include "util/process/CallerName.h"

#include "support/QStringPrinters.h"

#include <cstdint>

#include <dlfcn.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(CallerName, StackEntriesNameTheirFunctionDemangled)
{
    EXPECT_EQ(
        Extensions::methodOfStackEntry(u"/bin/prog(_ZN1A3fooEv+0x1a) [0x4005d6]"_s), u"A::foo()"_s);
    // The folder has parentheses of its own, so the name cannot be taken from the first one.
    EXPECT_EQ(Extensions::methodOfStackEntry(u"/opt/x (1)/prog(main+0x10) [0x1]"_s), u"main"_s);
    EXPECT_EQ(Extensions::methodOfStackEntry(u"/bin/prog(+0x1a) [0x4005d6]"_s),
        u"/bin/prog(+0x1a) [0x4005d6]"_s);
}

__attribute__((noinline)) QString askWhoCalled()
{
    QString caller = Extensions::findCallerMethod();
    caller.detach(); // keeps the call from being a tail call
    return caller;
}

__attribute__((noinline)) QString namedCaller()
{
    QString caller = askWhoCalled();
    caller.detach();
    return caller;
}

TEST(CallerName, FindCallerMethodNamesTheCallersCaller)
{
    const QString caller = namedCaller();
    ASSERT_NE(caller, u"Caller not found! :("_s);
    const qsizetype offsetAt = caller.indexOf(u"(+0x"_s);
    if (offsetAt < 0) {
        EXPECT_EQ(caller, u"(anonymous namespace)::namedCaller()"_s);
        return;
    }
    // A program without exported symbols: the raw entry, whose offset must lie inside
    // namedCaller, just after its call.
    Dl_info info {};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&namedCaller), &info), 0);
    const qsizetype offsetEnd = caller.indexOf(u')', offsetAt);
    // Skipping two characters drops "(+" and keeps the 0x prefix, which base 16 accepts.
    const qulonglong offset
        = caller.mid(offsetAt + 2, offsetEnd - offsetAt - 2).toULongLong(nullptr, 16);
    // The raw offset counts from where the module is loaded, hence the subtraction.
    const auto start
        = reinterpret_cast<uintptr_t>(&namedCaller) - reinterpret_cast<uintptr_t>(info.dli_fbase);
    EXPECT_GT(offset, start) << caller.toStdString();
    EXPECT_LT(offset, start + 256) << caller.toStdString();
}

} // namespace
