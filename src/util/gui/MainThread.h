#pragma once

// Runs view code on the application's main thread: directly when called there (or when no
// application exists), otherwise queued to the main thread while the caller waits. A caller
// on a worker must not hold anything the main thread waits for.

#include <functional>

void runOnMainThread(const std::function<void()>& work);

// True on the application's main thread, and when no application exists.
bool isMainThread();
