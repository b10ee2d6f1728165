#pragma once

// What the generators write: a file replaced whole or not at all, its folders made first.

#include <filesystem>
#include <string>

// False when it could not be written, after saying why on standard error as the tool.
bool writeOutputFile(const char* tool, const std::filesystem::path& path, const std::string& bytes);
