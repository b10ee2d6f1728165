#pragma once

// The JLPT study list as the dictionary set reaches it: the study tools install theirs at
// start-up, so that the set never links them; until then (and in the engine alone) each call
// does nothing.
//
//   StudyListService::current()->ensureCreated();   // the list's tables and saved place
//   StudyListService::current()->saveState();       // at quit: place and learned marks kept

#include "util/process/Service.h"

class StudyListService : public Service<StudyListService> {
public:
    // Makes the shared study list when it does not exist yet.
    virtual void ensureCreated() const {}
    // Keeps the list's place and learned marks in the preferences.
    virtual void saveState() const {}
    // A word went into the word-list file: the list shows it (read again when on show, added
    // to the lists when new).
    virtual void wordListChanged() const {}
};
