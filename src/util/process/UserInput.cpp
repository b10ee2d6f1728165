#include "util/process/UserInput.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<bool> gSearching { false };
std::atomic<bool> gCancelRequested { false };

} // namespace

UserInput::~UserInput() = default;

bool UserInput::isKeyDown(int) const
{
    return false;
}

int searchControl(int operation)
{
    switch (operation) {
    case kSearchStart:
        gSearching = true;
        gCancelRequested = false;
        return 0;
    case kSearchEnd:
        gSearching = false;
        gCancelRequested = false;
        return 0;
    case kSearchRequestCancel:
        gCancelRequested = true;
        return 0;
    case kSearchIsRunning:
        return gSearching ? 1 : 0;
    case kSearchIsCancelRequested:
        return gCancelRequested ? 1 : 0;
    default:
        return 0;
    }
}

bool isKeyDown(int keyCode)
{
    return UserInput::current()->isKeyDown(keyCode);
}

bool checkUserCancel()
{
    if (isKeyDown(kKeyCodeEscape) || (isKeyDown(kKeyCodeCommand) && isKeyDown(kKeyCodePeriod)))
        searchControl(kSearchRequestCancel);
    return isSearchCancelRequested();
}

bool isSearchCancelRequested()
{
    return searchControl(kSearchIsCancelRequested) != 0;
}

bool isUserAbort()
{
    return checkUserCancel();
}

CancelPoll::CancelPoll(int keyInterval)
    : mKeyInterval(std::max(keyInterval, 1))
{
}

bool CancelPoll::operator()()
{
    if (mUntilKeys-- > 0)
        return isSearchCancelRequested();
    mUntilKeys = mKeyInterval - 1;
    return isUserAbort();
}

int pollEvents()
{
    return 0;
}
