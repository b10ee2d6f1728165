// The window's own turns while a long job runs on the pool: what the GUI thread does per turn
// (the progress panel, taking the result in) must fit one 60 Hz frame. Goal: every turn's
// median and 95th percentile, and the busiest turn, at most 16 ms of the GUI thread's own
// processor time (time spent waiting for a core on a loaded machine is not the turn's).
// The tests only check that the job runs off the GUI thread and never holds it
// (tests/support/GuiStallWatch.h); the time per turn is measured here.
//   - TextTranslation: 120 sentences laid out over glosses busy about 1 ms per look-up.
//   - Transcode: Debian's edict (19 MB of EUC-JP) converted to UTF-8 beside a copy of it.

#include "BenchSupport.h"
#include "app/TranscodeCommand.h"
#include "documents/TextTranslation.h"
#include "engine/gui/ProgressJob.h"
#include "support/SlowTranslation.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include <QApplication>
#include <QEventLoop>
#include <QTextEdit>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr double kFrameMicros = 16000;

// Every turn of the GUI thread's event loop while it lives, by a call posted again at each
// turn: the GUI thread's processor time between two turns is one turn's work.
class TurnTimes {
public:
    TurnTimes()
        : mSince(threadCpuMicros())
    {
        post();
    }

    void report(benchmark::State& state)
    {
        state.counters["turns"] = mTurns;
        state.counters["busiest_us"] = mBusiest;
        state.counters["goal_us"] = kFrameMicros;
        mLatencies.report(state);
    }

private:
    void post()
    {
        // Calls still queued when this goes are dropped with the context.
        QMetaObject::invokeMethod(
            &mContext,
            [this] {
                const double now = threadCpuMicros();
                const double busy = now - mSince;
                mSince = now;
                ++mTurns;
                mBusiest = std::max(mBusiest, busy);
                mLatencies.add(busy);
                post();
            },
            Qt::QueuedConnection);
    }

    QObject mContext;
    double mSince;
    int mTurns = 0;
    double mBusiest = 0;
    Latencies mLatencies;
};

void TextTranslationTurns(benchmark::State& state)
{
    QString text;
    for (int sentence = 0; sentence < 120; ++sentence)
        text += u"日本語を勉強する。"_s;
    QTextEdit view;
    view.resize(600, 400);
    view.show();
    // The first translation pays the fonts and the panel once per program: not measured.
    bool measured = false;
    std::optional<TurnTimes> turns;
    for (auto _ : state) {
        view.setPlainText(u"前の行\n後の行"_s);
        TextTranslation translation(view, measured ? text : u"勉強"_s, view.textCursor(),
            yomira::test::slowTranslation());
        QEventLoop loop;
        QObject::connect(&translation, &TextTranslation::finished, &loop, &QEventLoop::quit);
        if (measured)
            turns.emplace();
        translation.start();
        loop.exec();
        measured = true;
    }
    turns->report(state);
}
BENCHMARK(TextTranslationTurns)->Iterations(2)->Unit(benchmark::kMillisecond);

void TranscodeTurns(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path edict = "/usr/share/edict/edict";
    const fs::path input = fs::path(benchFolder()) / "edict";
    std::error_code error;
    if (benchFolder().empty() || !fs::copy_file(edict, input, fs::copy_options::overwrite_existing, error)) {
        state.SkipWithError("no copy of /usr/share/edict/edict: run scripts/setup.sh");
        return;
    }
    const TranscodeRequest request { QString::fromStdString(input.string()), Encoding::EUCJP,
        u"converted.txt"_s, Encoding::UTF8 };
    QObject owner;
    // The first conversion builds and first draws the progress panel: not measured.
    bool measured = false;
    std::optional<TurnTimes> turns;
    bool converted = true;
    for (auto _ : state) {
        QEventLoop loop;
        const auto ended = [&](TranscodeOutcome outcome, const QString&) {
            converted = converted && outcome == TranscodeOutcome::Converted;
            loop.quit();
        };
        if (measured)
            turns.emplace();
        measured = true;
        if (!transcodeFile(request, [](const QString&) { return true; }, &owner, ended))
            converted = false;
        else
            loop.exec();
    }
    if (!converted)
        state.SkipWithError("the conversion failed");
    else
        turns->report(state);
}
BENCHMARK(TranscodeTurns)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // No display needed: the turns are the GUI thread's own work, not the X server's.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
