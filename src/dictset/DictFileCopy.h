#pragma once

// How a dictionary file comes into the Dicts folder as a copy (an install, the shipped
// kanjidic): the copy keeps the source's mode and modification time and takes the target's
// place in one step, so a dictionary there is always whole, also after a crash.

#include <string>

// False, with the reason in error when one is given, when the copy failed; the target is then
// as it was.
bool copyDictFile(const std::string& source, const std::string& target, std::string* error);
