#pragma once

// What long engine loops know of the user: whether certain keys are held, and one
// process-wide cancel flag. The views install a UserInput that answers from the keyboard and
// a key filter that sets the cancel flag on Escape or Ctrl+.; until then no key is held.
//
// The cancel flag is sticky: once set it stays set until whoever starts the next job clears
// it (searchControl(1) or (2)). Loops poll it through isUserAbort or checkUserCancel.
//
//   searchControl(1);          // a search starts: searching, no cancel
//   ...                        // the user presses Escape: the key filter calls searchControl(3)
//   isUserAbort();             // -> true until the next job clears the flag

#include "util/process/Service.h"

// Key codes that the engine asks about.
inline constexpr int kKeyCodePeriod = 47;
inline constexpr int kKeyCodeEscape = 53;
inline constexpr int kKeyCodeCommand = 55; // the platform's command modifier (Ctrl here)
inline constexpr int kKeyCodeShift = 56;
inline constexpr int kKeyCodeOption = 58; // the platform's option modifier (Alt here)

class UserInput : public Service<UserInput> {
public:
    ~UserInput() override;

    // True while the key with that code is held; the default holds none.
    virtual bool isKeyDown(int keyCode) const;
};

// Operations of searchControl.
enum SearchControlOperation : int {
    kSearchStart = 1, // searching on, cancel cleared
    kSearchEnd = 2, // both cleared
    kSearchRequestCancel = 3,
    kSearchIsRunning = 4,
    kSearchIsCancelRequested = 5,
};

// The search state: operations 4 and 5 answer their flag (1 or 0); 1 to 3 and any other value
// answer 0.
int searchControl(int operation);

// True while the installed UserInput reports the key held.
bool isKeyDown(int keyCode);

// Escape, or Command with period, held requests a cancel; the answer is whether a cancel is
// requested (also when the keys are no longer held).
bool checkUserCancel();
// Whether a cancel is requested, without looking at the keys.
bool isSearchCancelRequested();
// The poll of long loops (index builds, searches, section scans): checkUserCancel.
bool isUserAbort();

// The cancel poll of a hot loop: every call reads the cancel flag; the first call and every
// interval-th after it also look at the cancel keys (isUserAbort), which costs a lock and calls
// into the installed UserInput. The key filter of the views sets the flag itself, so a
// cancel is seen at the next call; held keys are seen within one interval.
//
//   CancelPoll cancelled;
//   for (...) { if (cancelled()) break; ... }
class CancelPoll {
public:
    static constexpr int kKeyInterval = 4096;

    explicit CancelPoll(int keyInterval = kKeyInterval);
    bool operator()();

private:
    int mKeyInterval;
    int mUntilKeys = 0;
};

// What lets the application handle its pending events (redraws, a click on Cancel) while a
// long job runs on its main thread. The views install one with their user input
// (UserInputFilter::install); the default handles nothing.
class EventPump : public Service<EventPump> {
public:
    ~EventPump() override;

    // Handles the events pending for the calling thread when it is the thread the pump serves;
    // nothing on other threads, and nothing by default.
    virtual void pumpEvents() const;
};

// The application's hook after progress updates and every 100 items of long loops: the
// installed EventPump handles the pending events; 0 (callers stop on -1, which it never
// answers).
int pollEvents();
