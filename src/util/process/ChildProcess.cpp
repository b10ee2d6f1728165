#include "util/process/ChildProcess.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "util/process/CancelToken.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How often a child that prints nothing is checked for its end (where no pidfd tells) and for
// its job's cancellation.
constexpr int kTickMs = 20;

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

// Both ends close on exec, so that a child started meanwhile by another thread holds neither.
struct Pipe {
    Descriptor read;
    Descriptor write;

    bool open()
    {
        std::array<int, 2> ends {};
        if (::pipe2(ends.data(), O_CLOEXEC) != 0)
            return false;
        read.reset(ends[0]);
        write.reset(ends[1]);
        return true;
    }
};

// Words for execve, made before the fork: the child of a process with threads may not allocate.
class Words {
public:
    void add(std::string word) { mWords.push_back(std::move(word)); }
    char* const* pointers()
    {
        mPointers.clear();
        for (std::string& word : mWords)
            mPointers.push_back(word.data());
        mPointers.push_back(nullptr);
        return mPointers.data();
    }

private:
    std::vector<std::string> mWords;
    std::vector<char*> mPointers;
};

std::string local(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

// Ours, less the names the call sets, then the call's.
Words environmentOf(const QStringList& settings)
{
    Words words;
    const auto setByCall = [&settings](std::string_view entry) {
        const std::string_view name = entry.substr(0, entry.find('='));
        return std::any_of(settings.begin(), settings.end(), [name](const QString& setting) {
            return local(setting.section(QLatin1Char('='), 0, 0)) == name;
        });
    };
    for (char** entry = environ; entry && *entry; ++entry) {
        if (!setByCall(*entry))
            words.add(*entry);
    }
    for (const QString& setting : settings)
        words.add(local(setting));
    return words;
}

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left
        = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, kTickMs));
}

// The child's errno when it could not start, 0 once it runs the program: the report pipe
// closes on exec without a word.
int startErrorOf(const Descriptor& report)
{
    int error = 0;
    ssize_t got;
    do {
        got = ::read(report.get(), &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == sizeof error ? error : 0;
}

void reap(pid_t child, int& status)
{
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
}

// One stream of the child: what it printed, up to the kept size.
struct Stream {
    Descriptor& pipe;
    QByteArray& kept;

    // False at its end or on an error.
    bool readSome(qsizetype limit)
    {
        std::array<char, 65536> buffer;
        const ssize_t got = ::read(pipe.get(), buffer.data(), buffer.size());
        if (got < 0)
            return errno == EINTR || errno == EAGAIN;
        if (got == 0)
            return false;
        const qsizetype room = std::max<qsizetype>(limit - kept.size(), 0);
        kept.append(buffer.data(), std::min<qsizetype>(got, room));
        return true;
    }
};

} // namespace

ChildOutcome runChild(const ChildProgram& program)
{
    ChildOutcome outcome;
    Words argv;
    argv.add(local(program.program));
    for (const QString& argument : program.arguments)
        argv.add(local(argument));
    Words envp = environmentOf(program.environment);
    const std::string folder = local(program.folder);
    char* const* const arguments = argv.pointers();
    char* const* const environment = envp.pointers();
    sigset_t noSignals;
    sigemptyset(&noSignals);

    Pipe out;
    Pipe err;
    Pipe report;
    const Descriptor nothing(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (!out.open() || !err.open() || !report.open() || nothing.get() < 0) {
        outcome.startError = errno;
        return outcome;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        outcome.startError = errno;
        return outcome;
    }
    if (child == 0) {
        // Between fork and exec a process with threads may only make calls that are safe there.
        // A group of its own, so that a kill reaches whatever it started too.
        ::setpgid(0, 0);
        ::pthread_sigmask(SIG_SETMASK, &noSignals, nullptr);
        if ((folder.empty() || ::chdir(folder.c_str()) == 0)
            && ::dup2(nothing.get(), STDIN_FILENO) >= 0
            && ::dup2(out.write.get(), STDOUT_FILENO) >= 0
            && ::dup2(err.write.get(), STDERR_FILENO) >= 0)
            ::execve(arguments[0], arguments, environment);
        const int error = errno;
        [[maybe_unused]] const ssize_t told = ::write(report.write.get(), &error, sizeof error);
        ::_exit(127);
    }
    // Also here: a kill right after the fork must not miss the group.
    ::setpgid(child, child);
    out.write.reset();
    err.write.reset();
    report.write.reset();
    int status = 0;
    outcome.startError = startErrorOf(report.read);
    if (outcome.startError != 0) {
        reap(child, status);
        return outcome;
    }

    const Clock::time_point deadline
        = program.timeLimit ? Clock::now() + *program.timeLimit : Clock::time_point::max();
    // Readable once the child ended; without one, the loop's tick looks.
    // (The C library's own pidfd_open lacks C linkage in Debian 12's headers.)
    const Descriptor ended(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
    std::array<Stream, 2> streams { { { out.read, outcome.out }, { err.read, outcome.err } } };
    bool exited = false;
    for (;;) {
        if (!exited) {
            pid_t waited;
            do {
                waited = ::waitpid(child, &status, WNOHANG);
            } while (waited < 0 && errno == EINTR);
            exited = waited == child;
        }
        if (!exited && (isJobCancelled() || Clock::now() >= deadline)) {
            outcome.end = isJobCancelled() ? ChildOutcome::End::Cancelled
                                           : ChildOutcome::End::PastTimeLimit;
            ::kill(-child, SIGKILL);
            ::kill(child, SIGKILL);
            reap(child, status);
            return outcome;
        }
        std::array<pollfd, 3> watched { { { streams[0].pipe.get(), POLLIN, 0 },
            { streams[1].pipe.get(), POLLIN, 0 }, { exited ? -1 : ended.get(), POLLIN, 0 } } };
        // Once it ended, only what is already in the pipes is read: a process it left behind
        // may hold them open.
        const int ready
            = ::poll(watched.data(), watched.size(), exited ? 0 : millisecondsUntil(deadline));
        if (ready <= 0) {
            if (exited)
                break; // the pipes hold nothing more
            continue; // the tick passed, or a signal came
        }
        for (size_t i = 0; i < streams.size(); ++i) {
            if (watched[i].fd >= 0 && watched[i].revents != 0
                && !streams[i].readSome(program.keptOutputBytes))
                streams[i].pipe.reset(); // poll skips it from now on
        }
        if (exited && streams[0].pipe.get() < 0 && streams[1].pipe.get() < 0)
            break;
    }
    if (WIFEXITED(status)) {
        outcome.end = ChildOutcome::End::Exited;
        outcome.exitCode = WEXITSTATUS(status);
    } else {
        outcome.end = ChildOutcome::End::Crashed;
    }
    return outcome;
}
