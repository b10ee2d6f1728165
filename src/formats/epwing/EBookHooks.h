#pragma once

// The hooks that turn the library's text events into container calls, in the hook tables the
// EBook loads into its hooksets: one for entry text, one for headings.
//
//   EBookContainer container(...);
//   const unsigned int newline[] = { EB_HOOK_NEWLINE };
//   runHook(textHooks(), container, EB_HOOK_NEWLINE, newline);   // appends "\r"

#include <span>

#include <eb/eb.h>
#include <eb/text.h>

class EBookContainer;

// The tables, each closed by EB_HOOK_NULL.
const EB_Hook* textHooks();
const EB_Hook* headingHooks();

// Calls the table's hook for the code on the container with the arguments, as a read calls
// it; nothing when the table has no hook for the code.
void runHook(const EB_Hook* table, EBookContainer& container, EB_Hook_Code code,
    std::span<const unsigned int> argv);
