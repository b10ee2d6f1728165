#pragma once

// What an index build does beyond the window's progress bar and status line: the dictionaries
// page's table is disabled while it runs, then enabled, reloaded and sorted again, and the set
// controls are brought up to date. The window answers with its own pages unless it was handed
// other hooks (a test's record). Main thread only.
//
//   IndexingHooks& hooks = ...;   // the window's
//   hooks.setDictListEnabled(false);   // the build starts

class IndexingHooks {
public:
    virtual ~IndexingHooks() = default;

    virtual void setDictListEnabled(bool enabled) = 0;
    virtual void reloadDictList() = 0;
    // Sorted again by the table's own sort order.
    virtual void sortDictList() = 0;
    // Nothing for a row the table does not have.
    virtual void selectDictRow(int row) = 0;
    // The set menu and the set buttons follow the dictionaries' new active flags.
    virtual void updateSetInfo() = 0;
};
