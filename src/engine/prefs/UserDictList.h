#pragma once

// The user's own dictionary as the study tools keep it: rows held in memory and saved in one
// file. The study tools install their model at start-up; until then (and in the engine alone)
// the default has no rows and no file. Searches on any thread may call findWord and pathToDict
// while the model is changed on its own thread: they see the rows before or after a change.
//
//   auto list = UserDictList::sharedInstance();
//   list->findWord(u"ねこ"_s, &handler, SearchMode::AnyMatch);   // writes the matching rows

#include <cstdint>
#include <memory>

#include <QString>

#include "util/process/Service.h"
#include "util/text/SearchMode.h"

class CStyleTextHandler;

// What the dictionary set hears of the user dictionary: the set installs its own; the default
// hears nothing.
class UserDictWatcher : public Service<UserDictWatcher> {
public:
    // The installed list's rows went from none to some (on the list's own thread).
    virtual void firstRowsAdded() const {}
};

class UserDictList : public Service<UserDictList> {
public:
    static std::shared_ptr<const UserDictList> sharedInstance() { return current(); }

    // The rows held now (on the model's own thread).
    virtual int32_t count() const { return 0; }
    // Writes the rows matching the word in the mode into output (null: only counts them);
    // their number.
    virtual int32_t findWord(const QString& word, CStyleTextHandler* output, SearchMode mode) const
    {
        Q_UNUSED(word);
        Q_UNUSED(output);
        Q_UNUSED(mode);
        return 0;
    }
    // Whether a row's word or reading is the word, letter case aside (as findWord compares).
    virtual bool hasWord(const QString& word) const
    {
        Q_UNUSED(word);
        return false;
    }
    // The file the rows are saved in; empty when there is none.
    virtual QString pathToDict() const { return {}; }
    // Whether the rows were changed since that file was written (on the model's own thread).
    virtual bool isDirty() const { return false; }

protected:
    // A list calls it when its rows went from none to some: the watcher hears it when this list
    // is the installed one.
    void announceFirstRows() const
    {
        if (current().get() == this)
            UserDictWatcher::current()->firstRowsAdded();
    }
};
