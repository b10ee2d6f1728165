/*
 * Converts text between encodings, finds data files, and sets up and undoes temporary folders and
 * environment variables for tests. The encoding helpers share one iconv wrapper that throws when a
 * conversion fails, and edictSlice relies on that exception to leave lines out. The guard classes
 * change the environment of the whole process in their constructors and put it back in their
 * destructors, so two guards on the same variable must end in the reverse order of their creation.
 */
#include "TestSupport.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <iconv.h>

#include <QStringDecoder>
#include <QtGlobal>

namespace yomira::test {
namespace {

std::string convert(std::string_view input, const char* from, const char* to)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    // Sized for the worst growth, since the input goes through in one call: a half-width katakana
    // is one byte in Shift-JIS and three in UTF-8. The extra 16 leave room for the flush even when
    // the input is empty.
    std::string out(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // Flushes what the converter still holds. For SHIFT_JISX0213 it keeps back a character such as
    // か that a following combining mark could join, so a text ending in one would otherwise lose
    // it.
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        throw std::runtime_error(std::string("text not representable in ") + to);
    // Cuts off the unused tail: 漢字 is 6 bytes of UTF-8, so the buffer has 40; 4 are written, 36
    // are left, and the size becomes 4.
    out.resize(out.size() - outLeft);
    return out;
}

std::filesystem::path sharedDataFolder()
{
    if (const char* dir = std::getenv("YOMIRA_SHARED_DATA"))
        return dir;
    return std::filesystem::path(YOMIRA_SOURCE_DIR) / ".." / "shared" / "data";
}

} // namespace

std::vector<std::string> folderEntryNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order; sorting lets tests compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string sjis(std::string_view utf8)
{
    return convert(utf8, "UTF-8", "SHIFT_JISX0213");
}

std::string utf8FromSjis(std::string_view sjisBytes)
{
    return convert(sjisBytes, "SHIFT_JISX0213", "UTF-8");
}

std::string eucJp(std::string_view utf8)
{
    return convert(utf8, "UTF-8", "EUC-JP");
}

std::optional<std::filesystem::path> realDataFile(std::string_view name)
{
    const std::array<std::filesystem::path, 4> folders {
        "/usr/share/edict",
        "/usr/share/dictd",
        "/usr/share/unicode",
        sharedDataFolder() / "kanjivg",
    };
    // The first folder holding the name wins. The error code keeps a missing or unreadable folder
    // from throwing, so the search goes on to the next.
    for (const auto& folder : folders) {
        std::filesystem::path candidate = folder / name;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

std::filesystem::path testSourceFile(std::string_view relativePath)
{
    return std::filesystem::path(YOMIRA_SOURCE_DIR) / "tests" / relativePath;
}

TempDir::TempDir()
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        mPath = base / ("yomira-test-" + std::to_string(random()));
        // False means the name is already taken, so another is drawn; a real failure throws and
        // ends the loop.
        if (std::filesystem::create_directory(mPath))
            return;
    }
}

TempDir::~TempDir()
{
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable(
    std::string name, const std::optional<std::string>& value)
    : mName(std::move(name))
{
    // Copied before the change below, because setenv may invalidate the pointer getenv gave.
    // mSaved stays empty when the variable was unset, which differs from holding an empty string.
    if (const char* saved = std::getenv(mName.c_str()))
        mSaved = saved;
    if (value)
        setenv(mName.c_str(), value->c_str(), 1);
    else
        unsetenv(mName.c_str());
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    if (mSaved)
        setenv(mName.c_str(), mSaved->c_str(), 1);
    else
        unsetenv(mName.c_str());
}

// mFolder is declared first, so it is made while TMPDIR still has its old value. Destruction runs
// the other way: TMPDIR is restored, then the folder is removed.
ProcessTempFolder::ProcessTempFolder()
    : mTmpdir("TMPDIR", mFolder.path().string())
{
}

void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string utf16Bytes(std::string_view utf8, bool bigEndian)
{
    // The byte order is named because plain "UTF-16" can make iconv put a byte-order mark in
    // front.
    return convert(utf8, "UTF-8", bigEndian ? "UTF-16BE" : "UTF-16LE");
}

// qgetenv gives an empty array both for an unset and for an empty variable, so mWasSet records
// which it was.
ResourcesFolderGuard::ResourcesFolderGuard(const std::filesystem::path& folder)
    : mSaved(qgetenv("YOMIRA_RESOURCES"))
    , mWasSet(qEnvironmentVariableIsSet("YOMIRA_RESOURCES"))
{
    qputenv("YOMIRA_RESOURCES", QByteArray::fromStdString(folder.string()));
}

ResourcesFolderGuard::~ResourcesFolderGuard()
{
    if (mWasSet)
        qputenv("YOMIRA_RESOURCES", mSaved);
    else
        qunsetenv("YOMIRA_RESOURCES");
}

} // namespace yomira::test

namespace yomira::test {

std::string edictSlice(const std::filesystem::path& edict, int firstLines,
    const std::function<bool(const QString&)>& keep)
{
    std::ifstream in(edict, std::ios::binary);
    QStringDecoder fromEucJp("EUC-JP");
    std::string slice;
    std::string raw;
    for (int index = 0; std::getline(in, raw); ++index) {
        const QString line = fromEucJp(QByteArray::fromStdString(raw));
        // The index counts source lines from 0, so firstLines = 2 takes three lines without asking
        // keep.
        if (index > firstLines && !keep(line))
            continue;
        try {
            // The conversion throws before anything is appended, so a failed line leaves no
            // partial text.
            slice += sjis(line.toStdString()) + "\n";
        } catch (const std::exception&) {
            // A line Shift-JIS cannot hold stays out of the slice.
        }
    }
    return slice;
}

} // namespace yomira::test
