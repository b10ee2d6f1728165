#pragma once

// Hands view work to the application's main thread without making the caller wait: a job on a
// worker goes on at once, and the main thread never has to run its event loop for it.

#include <functional>

class QObject;

// Runs the work at once on the main thread (and when no application exists); from another
// thread queues it to the main thread, in the order posted, and returns. Queued work is
// dropped when the context, an object living on the main thread, is destroyed first.
void postToMainThread(QObject* context, std::function<void()> work);

// True on the application's main thread, and when no application exists.
bool isMainThread();
