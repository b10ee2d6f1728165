#pragma once

// What the word page's search-scope selector asks of the dictionary sets (DictSetControls), so
// that the selector can be made and tested without the sets' widgets. Main thread only.

class QMenu;

class SearchScopeSets {
public:
    virtual ~SearchScopeSets() = default;
    // The set menu, which a segment held down opens; null before the sets are loaded.
    virtual QMenu* setMenu() const = 0;
    // A scoped search runs between these: the set chosen in the sets' pop-up is applied first
    // when asked; the sets' controls follow afterwards.
    virtual void beginScopedSearch(bool applyChosenSet) = 0;
    virtual void endScopedSearch() = 0;
};
