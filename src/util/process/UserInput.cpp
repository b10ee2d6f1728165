/*
 * Answers whether keys are held and whether the calling thread's job is cancelled, starting from
 * the KeyMap of the installed UserInput. A cancel key seen held in checkUserCancel first cancels
 * the foreground job and then the calling job's own state is read, so the two may differ.
 */
#include "util/process/UserInput.h"

#include <algorithm>
#include <bit>

bool keyMapHolds(const KeyMap& keys, int keyCode)
{
    if (keyCode < 0 || keyCode >= static_cast<int>(keys.size()) * 8)
        return false;
    return (keys[keyCode >> 3] >> (keyCode & 7)) & 1;
}

void setKeyInMap(KeyMap& keys, int keyCode, bool held)
{
    if (keyCode < 0 || keyCode >= static_cast<int>(keys.size()) * 8)
        return;
    const auto bit = static_cast<uint8_t>(1u << (keyCode & 7));
    if (held)
        keys[keyCode >> 3] |= bit;
    else
        keys[keyCode >> 3] &= static_cast<uint8_t>(~bit);
}

UserInput::~UserInput() = default;

KeyMap UserInput::keyMap() const
{
    return {};
}

bool UserInput::isKeyDown(int keyCode) const
{
    return keyMapHolds(keyMap(), keyCode);
}

bool isKeyDown(int keyCode)
{
    return UserInput::current()->isKeyDown(keyCode);
}

int16_t firstPressedKeyCode()
{
    const KeyMap keys = UserInput::current()->keyMap();
    for (size_t i = 0; i < keys.size(); ++i) {
        const unsigned byte = keys[i];
        // A byte with no bit or several bits is skipped, so the bit position is unambiguous.
        // Escape alone sets bit 5 of byte 6, which gives 6 * 8 + 5 = 53.
        if (!std::has_single_bit(byte))
            continue;
        const auto code = static_cast<int16_t>(i * 8 + std::countr_zero(byte));
        return code == 0 ? 255 : code;
    }
    return 0;
}

bool checkUserCancel()
{
    if (isKeyDown(kKeyCodeEscape) || (isKeyDown(kKeyCodeCommand) && isKeyDown(kKeyCodePeriod)))
        cancelForegroundJob();
    return isJobCancelled();
}

bool isUserAbort()
{
    return checkUserCancel();
}

CancelPoll::CancelPoll(int keyInterval)
    : mToken(installedJobToken())
    , mKeyInterval(std::max(keyInterval, 1))
{
}

bool CancelPoll::LookAtKeys()
{
    // The call that got here counts as the first of the interval: with 4096, the next 4095 calls
    // read only the token.
    mUntilKeys = mKeyInterval - 1;
    return isUserAbort();
}
