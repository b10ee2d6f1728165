#include "support/ProgramRun.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// Started with the C library's fork rather than QProcess: Qt starts a child with a clone call of
// its own that ThreadSanitizer does not see, and from then on it reports races on data the test
// process guards with a mutex.

namespace yomira::test {

namespace {

using Clock = std::chrono::steady_clock;

class Descriptor {
public:
    explicit Descriptor(int descriptor = -1)
        : mDescriptor(descriptor)
    {
    }
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return mDescriptor; }
    void reset(int descriptor = -1)
    {
        if (mDescriptor >= 0)
            ::close(mDescriptor);
        mDescriptor = descriptor;
    }

private:
    int mDescriptor;
};

// Both ends close on exec, so that another child started meanwhile holds neither open.
struct Pipe {
    Descriptor read;
    Descriptor write;
};

bool makePipe(Pipe& pipe)
{
    std::array<int, 2> ends {};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        return false;
    pipe.read.reset(ends[0]);
    pipe.write.reset(ends[1]);
    return true;
}

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left
        = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

// Reads both pipes until the child closes them or the deadline passes: false then.
bool readUntilClosed(Pipe& out, Pipe& err, ProgramRun& run, Clock::time_point deadline)
{
    std::array<pollfd, 2> ends { { { out.read.get(), POLLIN, 0 }, { err.read.get(), POLLIN, 0 } } };
    std::array<std::string*, 2> into { &run.out, &run.err };
    int open = 2;
    while (open > 0) {
        const int left = millisecondsUntil(deadline);
        if (left == 0)
            return false;
        if (::poll(ends.data(), ends.size(), left) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (size_t end = 0; end < ends.size(); ++end) {
            if (ends[end].fd < 0 || ends[end].revents == 0)
                continue;
            std::array<char, 65536> buffer;
            const ssize_t got = ::read(ends[end].fd, buffer.data(), buffer.size());
            if (got > 0) {
                into[end]->append(buffer.data(), static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ends[end].fd = -1; // poll skips it from now on
                --open;
            }
        }
    }
    return true;
}

// Whether the child ended by the deadline (its wait status in status); one that did not is
// killed and reaped.
bool waitUntil(pid_t child, int& status, Clock::time_point deadline)
{
    for (;;) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child)
            return true;
        if ((ended < 0 && errno != EINTR) || millisecondsUntil(deadline) == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

} // namespace

ProgramRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs)
{
    ProgramRun run;
    std::vector<std::string> words { program.toStdString() };
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    Pipe out;
    Pipe err;
    const Descriptor nothing(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (!makePipe(out) || !makePipe(err) || nothing.get() < 0)
        return run;
    const pid_t child = ::fork();
    if (child < 0)
        return run;
    if (child == 0) {
        // Between fork and exec a process with threads may only make calls that are safe there.
        ::dup2(nothing.get(), STDIN_FILENO);
        ::dup2(out.write.get(), STDOUT_FILENO);
        ::dup2(err.write.get(), STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    out.write.reset();
    err.write.reset();
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const bool closed = readUntilClosed(out, err, run, deadline);
    int status = 0;
    const bool ended = waitUntil(child, status, closed ? deadline : Clock::now());
    if (ended && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

} // namespace yomira::test
