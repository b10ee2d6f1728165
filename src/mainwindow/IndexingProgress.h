#pragma once

// What an index build does beyond the window's progress bar and status line: the dictionaries
// page's table is disabled while it runs, then enabled, reloaded and sorted again, and the word
// page's set controls are brought up to date. Those pages fill the hooks in; an empty hook (the
// page is not there) is skipped. Main thread only.
//
//   main.indexingHooks().sortDictList = [&table] { table.doSort(); };

#include <functional>

struct IndexingHooks {
    std::function<void(bool enabled)> setDictListEnabled;
    std::function<void()> reloadDictList;
    // Sorted again by the table's own sort order.
    std::function<void()> sortDictList;
    std::function<void(int row)> selectDictRow;
    // The set menu and the set buttons follow the dictionaries' new active flags.
    std::function<void()> updateSetInfo;
};
