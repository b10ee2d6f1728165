#include "util/process/UserInput.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

std::mutex gInputMutex;
std::shared_ptr<const UserInput> gInstalledInput;

std::atomic<bool> gSearching { false };
std::atomic<bool> gCancelRequested { false };

} // namespace

UserInput::~UserInput() = default;

std::shared_ptr<const UserInput> UserInput::current()
{
    std::lock_guard lock(gInputMutex);
    return gInstalledInput;
}

void UserInput::install(std::shared_ptr<const UserInput> input)
{
    std::lock_guard lock(gInputMutex);
    gInstalledInput = std::move(input);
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
    const auto input = UserInput::current();
    return input && input->isKeyDown(keyCode);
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
