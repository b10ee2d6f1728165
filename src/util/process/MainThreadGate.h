#pragma once

// Work that a worker thread must have done on the main thread, waiting for it, while the main
// thread may itself wait for that worker: an object that joins its workers closes its gate
// first, and every call then waiting, or made later, returns at once without the work.
//
//   MainThreadGate gate;                       // owned by the object that joins the worker
//   // worker:
//   if (!gate.run([&] { list.add(std::move(item)); }))
//       return; // the owner is going away
//   // main thread, before joining the worker:
//   gate.close();
//   worker.wait();
//
// On the main thread, and when no application exists, run does the work at once.

#include <functional>
#include <memory>

class MainThreadGate {
public:
    MainThreadGate();
    // Closes the gate.
    ~MainThreadGate();
    MainThreadGate(const MainThreadGate&) = delete;
    MainThreadGate& operator=(const MainThreadGate&) = delete;

    // Whether the work was done: on a worker, it runs on the main thread while the worker
    // waits; false when the gate is closed before it ran.
    bool run(const std::function<void()>& work);
    // Main thread only: waiting callers return false, later ones too.
    void close();
    bool isClosed() const;

private:
    struct State;
    std::shared_ptr<State> mState;
};
