#include "japanese/LineSorter.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "japanese/TextConverter.h"
#include "util/files/CZFile.h"
#include "util/files/ReplacementFile.h"
#include "util/text/CharClasses.h"

namespace {

constexpr int64_t kWriteBufferSize = 128000;
constexpr char16_t kCarriageReturnUnit = 13;
// An item's size is a 32-bit byte count inside one array block.
constexpr int64_t kMaxLineLength = std::numeric_limits<int32_t>::max() - 1;

} // namespace

ExtSorter::ExtSorter(std::unique_ptr<LComparator> comparator)
    : mComparator(comparator ? std::move(comparator) : std::make_unique<PartialComparator>())
    , mBuckets(kBucketCount)
{
}

ExtSorter::~ExtSorter()
{
    ExtSorter::Clear();
}

void ExtSorter::Clear()
{
    for (auto& bucket : mBuckets)
        bucket.reset();
}

LExtArray& ExtSorter::BucketFor(const char* line, int64_t length)
{
    const auto byteAt = [&](int64_t i) {
        return i < length ? asciiToLower(static_cast<uint8_t>(line[i])) : uint8_t { 0 };
    };
    const int32_t index = std::min(byteAt(0) * 256 + byteAt(1), kBucketCount - 1);
    auto& bucket = mBuckets[index];
    if (!bucket) {
        bucket = std::make_unique<LExtArray>();
        bucket->SetComparator(*mComparator);
    }
    return *bucket;
}

void ExtSorter::AddLine(const char* line, int64_t length)
{
    if (!line)
        return;
    if (length < 1)
        length = static_cast<int64_t>(std::strlen(line));
    if (length > kMaxLineLength)
        return;
    if (BucketFor(line, length).AddItem(line, static_cast<uint32_t>(length)) != 0)
        ++mAddedCount;
}

LExtArray* ExtSorter::BucketAt(int32_t i) const
{
    if (i < 0 || i >= kBucketCount)
        return nullptr;
    return mBuckets[i].get();
}

int64_t ExtSorter::WriteFile(const char* path, bool asUTF16)
{
    if (!path)
        return 0;
    ReplacementFile target(path);
    if (!target.IsValid())
        return -1;
    // One converter for all lines: opening one per line costs more than the conversion.
    std::unique_ptr<TextDecoder> decoder;
    if (asUTF16 && !(decoder = TextDecoder::create(Encoding::DOSJapanese)))
        return -1;
    CZFile file(target.TemporaryPath().c_str());
    if (file.Create(kWriteBufferSize) < 0)
        return -1;

    bool complete = true;
    // WriteString takes a length below 1 as "up to the NUL", so empty pieces are skipped.
    const auto put = [&](const void* bytes, int64_t size) {
        if (size > 0 && file.WriteString(static_cast<const char*>(bytes), size) != size)
            complete = false;
    };
    std::vector<char16_t> units;
    int64_t written = 0;
    for (const auto& bucket : mBuckets) {
        if (!bucket)
            continue;
        for (int32_t i = 1; i <= bucket->GetCount(); ++i) {
            const auto* line = reinterpret_cast<const char*>(bucket->ItemPtr(i));
            const int64_t size = bucket->ItemSizeAt(i);
            if (asUTF16) {
                // A Shift-JIS byte never gives more than one unit, so the whole line fits;
                // a line with a byte that does not convert is written up to that byte.
                units.resize(size + 1);
                const ConversionResult converted
                    = decoder->decode(line, size, units.data(), static_cast<int64_t>(units.size()));
                put(units.data(), converted.produced * 2);
                put(&kCarriageReturnUnit, 2);
            } else {
                put(line, size);
                put("\r", 1);
            }
            ++written;
        }
    }
    if (file.FlushAndClose() != 0)
        complete = false;
    if (!complete || !target.Commit())
        return -1;
    return written;
}
