#pragma once

// Stand-ins for the JLPT player's sound, timer and list: a test drives the recordings' ends
// and the waits itself and sees what was played and how long each wait was.

#include <chrono>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include <memory>
#include <optional>

#include <QPushButton>
#include <QTableView>

#include "study/gui/JLPTPlayer.h"
#include "util/process/Defaults.h"

// Plays nothing; a recording plays until the test ends it.
class FakeRecordingPlayer : public RecordingPlayer {
public:
    bool load(const QString& path) override
    {
        loaded = path;
        return !path.isEmpty();
    }
    void play() override
    {
        played.push_back(loaded);
        playing = true;
    }
    bool isPlaying() const override { return playing; }
    void stop() override
    {
        ++stops;
        end();
    }
    // The recording under way comes to its end.
    void end()
    {
        if (!playing)
            return;
        playing = false;
        emit finished();
    }

    QString loaded;
    std::vector<QString> played;
    bool playing = false;
    int stops = 0;
};

// Waits nothing: the step waits until the test runs it.
class FakeStepTimer : public StepTimer {
public:
    void start(std::chrono::milliseconds delay, std::function<void()> step) override
    {
        delays.push_back(delay);
        pending = std::move(step);
    }
    void cancel() override { pending = nullptr; }
    // Runs the waiting step: false when none waits.
    bool fire()
    {
        std::function<void()> step = std::move(pending);
        pending = nullptr;
        if (!step)
            return false;
        step();
        return true;
    }

    std::vector<std::chrono::milliseconds> delays;
    std::function<void()> pending;
};

// Lines "word<n>" (or the entries given) with rest "reading<n>\tmeaning<n>"; line n's recording is
// "rec<n>.mp3" unless it is listed as silent.
class FakePlayerList : public JLPTPlayerList {
public:
    explicit FakePlayerList(int64_t lines, int64_t start = 0)
        : lines(lines)
        , position(start)
    {
    }

    int64_t lineCount() const override { return lines; }
    int getWord(int64_t line, QByteArray& word, QByteArray& rest) override
    {
        if (line < 0 || line >= lines)
            return -1;
        if (static_cast<size_t>(line) < entries.size()) {
            word = entries[line].first;
            rest = entries[line].second;
            return 0x08000100;
        }
        word = "word" + QByteArray::number(line);
        rest = "reading" + QByteArray::number(line) + "\tmeaning" + QByteArray::number(line);
        return 0x08000100; // UTF-8
    }
    int64_t move(int64_t step) override
    {
        position += step;
        wrap();
        return position;
    }
    int64_t currentPosition() override
    {
        wrap();
        return position;
    }
    std::optional<QString> currentAudioFile() override
    {
        wrap();
        if (silent.count(position))
            return std::nullopt;
        return QStringLiteral("rec%1.mp3").arg(position);
    }
    int currentListNumber() override { return selected.empty() ? 4 : selected.back(); }
    void selectList(int number) override { selected.push_back(number); }

    int64_t lines;
    int64_t position;
    std::set<int64_t> silent;
    // Texts of the first lines, in place of the made-up ones.
    std::vector<std::pair<QByteArray, QByteArray>> entries;
    std::vector<int> selected;

private:
    void wrap()
    {
        if (lines == 0)
            position = 0;
        else if (position >= lines)
            position = 0;
        else if (position < 0)
            position = lines - 1;
    }
};

// A player window over the list with a fake sound and timer; "JLPTListSize" as the test sets
// it (nothing: absent), removed again afterwards.
class PlayerWindowRun {
public:
    PlayerWindowRun(JLPTPlayerList& list, std::optional<int> listSize)
    {
        defaultsSetObjectForKey(
            listSize ? QVariant(qint64(*listSize)) : QVariant(), QStringLiteral("JLPTListSize"));
        auto fakePlayer = std::make_unique<FakeRecordingPlayer>();
        auto fakeTimer = std::make_unique<FakeStepTimer>();
        sound = fakePlayer.get();
        timer = fakeTimer.get();
        window = std::make_unique<JLPTPlayer>(list, std::move(fakePlayer), std::move(fakeTimer));
    }
    ~PlayerWindowRun() { defaultsSetObjectForKey(QVariant(), QStringLiteral("JLPTListSize")); }
    PlayerWindowRun(const PlayerWindowRun&) = delete;
    PlayerWindowRun& operator=(const PlayerWindowRun&) = delete;

    QString buttonText() const
    {
        return window->findChild<QPushButton*>(QStringLiteral("playButton"))->text();
    }
    QTableView& table() const
    {
        return *window->findChild<QTableView*>(QStringLiteral("entryTable"));
    }
    // The one selected row; -1 for none or several.
    int selectedRow() const
    {
        const QModelIndexList rows = table().selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().row() : -1;
    }
    // Ends recordings and runs the waits after them while the playback goes on, at most
    // `steps` times.
    void run(int steps)
    {
        for (int i = 0; i < steps && window->isPlaying(); ++i) {
            sound->end();
            timer->fire();
        }
    }
    std::vector<QString> played() const { return sound->played; }

    FakeRecordingPlayer* sound = nullptr;
    FakeStepTimer* timer = nullptr;
    std::unique_ptr<JLPTPlayer> window;
};
