#pragma once

// The system-wide data folders the dictionary set reads.

#include <string>
#include <vector>

// The folder under each of the system's data folders ($XDG_DATA_DIRS, else /usr/local/share/
// and /usr/share/): "yomira/Dicts/" holds the system-wide dictionaries, "yomira/Dictionaries/"
// the sort-key XML bundles.
std::vector<std::string> systemDataFolders(const char* folder);
