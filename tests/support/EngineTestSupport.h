#pragma once

// What the engine tests share: guards that set a process-wide global for one scope and put it
// back on every way out (a failed assertion included), a temporary data folder, a progress
// reporter that records what a view would show, and small temporary dictionaries.
//
//   const ScopedGlobal mode(gShowCompound, int16_t(1));   // gShowCompound is 1 until '}'
//   const TemporaryDataFolder data;                       // gDataFolder is a fresh folder
//   TemporaryEdict edict;                                  // a small indexed EDICT
//   edict.dict().Search(...);

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/index/DictIndex.h"
#include "engine/dict/SearchSettings.h"
#include "engine/styled/StyleTextHandler.h"
#include "engine/dict/TextDict.h"
#include "support/TestSupport.h"
#include "util/files/DataFolder.h"
#include "util/process/Progress.h"

namespace yomira::test {

template <typename T> struct StoredValue {
    using type = T;
};
template <typename T> struct StoredValue<std::atomic<T>> {
    using type = T;
};

// Sets the global to the value while it lives and restores the value it had.
template <typename T> class ScopedGlobal {
public:
    template <typename V>
    ScopedGlobal(T& global, V value)
        : mGlobal(global)
        , mSaved(global)
    {
        mGlobal = value;
    }
    ~ScopedGlobal() { mGlobal = mSaved; }
    ScopedGlobal(const ScopedGlobal&) = delete;
    ScopedGlobal& operator=(const ScopedGlobal&) = delete;

private:
    T& mGlobal;
    typename StoredValue<T>::type mSaved;
};
template <typename T, typename V> ScopedGlobal(T&, V) -> ScopedGlobal<T>;

// The extra dictionaries folder is the given one while this lives (it sits behind a lock, so
// ScopedGlobal cannot hold it).
class ScopedExtraDictsFolder {
public:
    explicit ScopedExtraDictsFolder(std::string folder)
        : mSaved(extraDictsFolder())
    {
        setExtraDictsFolder(std::move(folder));
    }
    ~ScopedExtraDictsFolder() { setExtraDictsFolder(mSaved); }
    ScopedExtraDictsFolder(const ScopedExtraDictsFolder&) = delete;
    ScopedExtraDictsFolder& operator=(const ScopedExtraDictsFolder&) = delete;

private:
    std::string mSaved;
};

// gDataFolder points at a fresh folder (ending with "/") while this lives.
class TemporaryDataFolder {
public:
    TemporaryDataFolder()
        : mFolder(gDataFolder, mDir.path().string() + "/")
    {
    }

    // Creates the folders and writes the bytes at the path below the data folder.
    std::filesystem::path write(const std::string& relativePath, std::string_view bytes) const
    {
        const std::filesystem::path path = mDir.path() / std::filesystem::u8path(relativePath);
        std::filesystem::create_directories(path.parent_path());
        writeFile(path, bytes);
        return path;
    }
    const std::filesystem::path& path() const { return mDir.path(); }
    std::filesystem::path file(std::string_view name) const { return mDir.file(name); }

private:
    TempDir mDir;
    ScopedGlobal<std::string> mFolder;
};

// Records the calls a view would turn into a display: "start", "update" and "stop" in order,
// each updated value, the status the job started with and every line of detail. With cancelAt
// set, an update of that value or more cancels the job, as the user's Cancel would.
class RecordingProgress : public CProgressT {
public:
    void Start(float maximum, const unsigned char* status, const unsigned char* title) override
    {
        CProgressT::Start(maximum, status, title);
        events.push_back("start");
        if (status)
            started.assign(reinterpret_cast<const char*>(status + 1), status[0]);
    }
    int Update(int16_t kind, float value) override
    {
        events.push_back("update");
        values.push_back(value);
        if (cancelAt && value >= *cancelAt)
            SetCancelled(true);
        return CProgressT::Update(kind, value);
    }
    void Stop() override
    {
        events.push_back("stop");
        stopped = true;
    }
    void SetInfo(const QString& info) override { infos.push_back(info); }

    // How often the event was recorded.
    int64_t count(std::string_view event) const
    {
        return std::count(events.begin(), events.end(), event);
    }

    std::vector<std::string> events;
    std::vector<float> values;
    std::string started;
    std::vector<QString> infos;
    bool stopped = false;
    std::optional<float> cancelAt;
};

// A text dictionary with nothing to index.
class PlainTextDict : public TDict {
public:
    using TDict::TDict;
    int MakeIndex(CProgressT*) override { return 1; }
};

// The host-order 32-bit entries of a ".idxl" file.
inline std::vector<int32_t> lineIndexEntries(const std::filesystem::path& path)
{
    const std::string bytes = readFile(path);
    std::vector<int32_t> entries(bytes.size() / sizeof(int32_t));
    bytes.copy(reinterpret_cast<char*>(entries.data()), entries.size() * sizeof(int32_t));
    return entries;
}

// What one search wrote and answered.
struct SearchOutcome {
    std::unique_ptr<CStyleTextHandler> handler
        = std::make_unique<CStyleTextHandler>(0x20000, 10000);
    int32_t written = 0;
    int16_t fit = 255;
    int64_t total = 0;
    bool wholeMatch = false;

    std::string text() const
    {
        return std::string(handler->GetText(), static_cast<size_t>(handler->GetLength()));
    }
};

// Searches the dictionary for the Shift-JIS query (at most 255 bytes) with the settings.
inline SearchOutcome searchFor(CDictIndex& dict, const std::string& query,
    const SearchSettings& settings = currentSearchSettings())
{
    unsigned char pascal[256] = {};
    pascal[0] = static_cast<unsigned char>(query.size());
    query.copy(reinterpret_cast<char*>(pascal + 1), 255);
    SearchOutcome outcome;
    outcome.written = dict.Search(pascal, *outcome.handler, nullptr, &outcome.fit, &outcome.total,
        settings, &outcome.wholeMatch);
    return outcome;
}

// The lines of a small EDICT file (UTF-8; written as Shift-JIS): a title line, common words,
// sense numbers, katakana headwords, a word with two readings, a word twice on one line.
inline const std::vector<std::string>& smallEdictLines()
{
    static const std::vector<std::string> lines {
        "　？？？ /EDICT, Test Japanese-English Dictionary File/Created: 2024-01-01/",
        "犬 [いぬ] /(n) dog/(P)/",
        "子犬 [こいぬ] /(n) puppy/young dog/puppy dog/",
        "日本 [にほん] /(n) Japan/(P)/",
        "日本語 [にほんご] /(n) Japanese (language)/(P)/",
        "食べる [たべる] /(v1,vt) (1) to eat/(2) to live on (e.g. a salary)/(P)/",
        "ホットドッグ /(n) hot dog/",
        "テレビ /(n) television/TV/(P)/",
        "家 [いえ] /(n) house/",
        "家 [うち] /(n) home/(P)/",
        "お茶 [おちゃ] /(n) tea (usu. green)/(P)/",
    };
    return lines;
}

// The small EDICT file's Shift-JIS bytes, each line ended by LF.
inline std::string smallEdictText()
{
    std::string text;
    for (const std::string& line : smallEdictLines())
        text += sjis(line) + "\n";
    return text;
}

// The small EDICT written into a temporary folder ("edict" there) and indexed.
class TemporaryEdict {
public:
    TemporaryEdict()
        : mPath(mDir.file("edict").string())
    {
        writeFile(mPath, smallEdictText());
        RecordingProgress progress;
        mIndexed = CDictIndex(mPath.c_str()).LoadIndex(&progress);
    }

    // Whether the index was built.
    bool indexed() const { return mIndexed; }
    const std::string& path() const { return mPath; }
    // A dictionary object of its own over the file: one object serves one thread at a time.
    std::unique_ptr<CDictIndex> open() const
    {
        auto dict = std::make_unique<CDictIndex>(mPath.c_str());
        RecordingProgress progress;
        dict->LoadIndex(&progress);
        return dict;
    }

private:
    TempDir mDir;
    std::string mPath;
    bool mIndexed = false;
};

} // namespace yomira::test
