#pragma once

// Work the engine hands to the shared pool is run by the thread that waits for it when no pool
// thread has begun it; its wrapper stays queued until a pool thread takes it and finds it done,
// often after the input ended. The wrappers freed in a later input made libFuzzer take the
// input that queued them for a leak, run it again and scan the heap. Every call an input
// handed over has ended when the input returns, so what is left in the queue does nothing.
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
//   {
//       const PoolQueueEmptiedAtEnd emptied;
//       ...

#include <QThreadPool>

class PoolQueueEmptiedAtEnd {
public:
    PoolQueueEmptiedAtEnd() = default;
    ~PoolQueueEmptiedAtEnd() { QThreadPool::globalInstance()->clear(); }
    PoolQueueEmptiedAtEnd(const PoolQueueEmptiedAtEnd&) = delete;
    PoolQueueEmptiedAtEnd& operator=(const PoolQueueEmptiedAtEnd&) = delete;
};
