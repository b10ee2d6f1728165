#pragma once

// What long engine loops know of the user: whether certain keys are held, and whether the job
// they run in is cancelled. The views install a UserInput that answers from the keyboard and
// a key filter that cancels the foreground job on Escape or Ctrl+.; until then no key is held.
//
// Each job has its own CancelToken (util/process/CancelToken.h); loops poll the token of the
// job running on their thread through isUserAbort or checkUserCancel. A cancel reaches that
// job only: the next job starts with a token of its own.
//
//   const ForegroundJob search;   // a search the user waits for
//   ...                           // the user presses Escape: the key filter cancels it
//   isUserAbort();                // -> true until the search ends

#include <array>
#include <cstdint>

#include "util/process/CancelToken.h"
#include "util/process/Service.h"

// Key codes that the engine asks about: the classic desktop's virtual key codes of a US
// keyboard (a is 0, s 1, ... period 47), which stored settings and callers use.
inline constexpr int kKeyCodePeriod = 47;
inline constexpr int kKeyCodeDelete = 51; // backspace
inline constexpr int kKeyCodeEscape = 53;
inline constexpr int kKeyCodeCommand = 55; // the platform's command modifier (Ctrl here)
inline constexpr int kKeyCodeShift = 56;
inline constexpr int kKeyCodeOption = 58; // the platform's option modifier (Alt here)
inline constexpr int kKeyCodeHome = 115;
inline constexpr int kKeyCodeEnd = 119;

// The keys held, one bit per key code: code k is bit (k mod 8) of byte (k div 8).
using KeyMap = std::array<uint8_t, 16>;

// Whether the map holds the key; false for codes outside 0..127.
bool keyMapHolds(const KeyMap& keys, int keyCode);
// Sets or clears the key's bit; codes outside 0..127 are ignored.
void setKeyInMap(KeyMap& keys, int keyCode, bool held);

class UserInput : public Service<UserInput> {
public:
    ~UserInput() override;

    // The keys held now; the default holds none.
    virtual KeyMap keyMap() const;
    // True while the key with that code is held: its bit in keyMap().
    virtual bool isKeyDown(int keyCode) const;
};

// True while the installed UserInput reports the key held.
bool isKeyDown(int keyCode);

// The code of the one key held in the first group of eight codes that holds exactly one; 255
// for code 0 (so 0 keeps meaning none), 0 when no group holds exactly one key. Two keys of one
// group are passed over: Shift (56) and Option (58) held together answer 0.
int16_t firstPressedKeyCode();

// Escape, or Command with period, held cancels the foreground job; the answer is whether the
// job running on the calling thread is cancelled (also when the keys are no longer held).
bool checkUserCancel();
// The poll of long loops (index builds, searches, section scans): checkUserCancel.
bool isUserAbort();

// The cancel poll of a hot loop: every call reads the job's token; the first call and every
// interval-th after it also look at the cancel keys (isUserAbort), which costs a lock and calls
// into the installed UserInput. The key filter of the views cancels the token itself, so a
// cancel is seen at the next call; held keys are seen within one interval. A poll belongs to
// the job running where it is made: a loop's local, never kept beyond that job.
//
//   CancelPoll cancelled;
//   for (...) { if (cancelled()) break; ... }
class CancelPoll {
public:
    static constexpr int kKeyInterval = 4096;

    explicit CancelPoll(int keyInterval = kKeyInterval);
    // Inline: loops over a hundred thousand index keys call it once per key.
    bool operator()()
    {
        if (mUntilKeys-- > 0)
            return mToken && mToken->isCancelled();
        return LookAtKeys();
    }

private:
    bool LookAtKeys();

    const CancelToken* mToken;
    int mKeyInterval;
    int mUntilKeys = 0;
};
