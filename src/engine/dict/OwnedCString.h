#pragma once

// One heap copy of a C string, or none: a text a process keeps for later, such as the pattern
// of the sub-folder that a folder scan skips.
//
//   OwnedCString skipped;        // get() == nullptr
//   skipped.set("res/unused");   // get() == "res/unused", a copy of its own
//   skipped.set(nullptr);        // get() == nullptr again

#include <memory>

class OwnedCString {
public:
    // Drops the copy held, then keeps a copy of text; nothing for null.
    void set(const char* text);
    // Drops the copy held.
    void release() { mText.reset(); }
    // The copy, or null when there is none.
    const char* get() const { return mText.get(); }

private:
    std::unique_ptr<char[]> mText;
};
