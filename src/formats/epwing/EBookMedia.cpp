// Sounds, graphics and gaiji glyphs of a book, read through the library's binary and font
// calls.

#include "formats/epwing/EBook.h"

#include <array>
#include <vector>

#include <eb/binary.h>
#include <eb/error.h>

#include "formats/epwing/EBookLogging.h"

namespace {

// Bytes asked of the library per read. It also bounds the first chunk, so repairedWaveStart has at
// most this much to look at.
constexpr size_t kBinaryChunk = 2048;
// Offset at which a second header is looked for: a canonical PCM wave header fills 44 bytes, so
// the sound's own "fmt " chunk would follow there.
constexpr qsizetype kWaveHeaderSize = 44;

// Appends the current binary in chunks while reads yield bytes. The first chunk passes through
// firstChunk when one is given. The last read's code, or EB_ERR_FAIL_READ_BINARY when the
// data outgrows the media limit.
EB_Error_Code readBinary(
    EB_Book* book, QByteArray& data, QByteArray (*firstChunk)(const QByteArray&) = nullptr)
{
    // One buffer serves all reads. The bytes are copied into data before the next read overwrites
    // them.
    std::array<char, kBinaryChunk> chunk {};
    bool first = true;
    for (;;) {
        ssize_t length = 0;
        const EB_Error_Code error = eb_read_binary(book, chunk.size(), chunk.data(), &length);
        // A successful read of no bytes is the normal end and returns EB_SUCCESS. After an error,
        // data still holds what was read before it, so a caller has to look at the code first.
        if (error != EB_SUCCESS || length <= 0)
            return error;
        if (first && firstChunk)
            data += firstChunk(QByteArray(chunk.data(), qsizetype(length)));
        else
            data.append(chunk.data(), qsizetype(length));
        first = false;
        // The limit is tested after appending, so data can pass it by up to one chunk before it is
        // emptied. The error code then keeps a cut-off sound or picture from looking complete.
        if (data.size() > EBook::kMaxMediaBytes) {
            data.clear();
            return EB_ERR_FAIL_READ_BINARY;
        }
    }
}

// A monochrome graphic stored in the text as rows of (width + 7) / 8 bytes, as BMP.
EB_Error_Code readRawBitmap(
    EB_Book* book, const EB_Position& position, SSize size, QByteArray& data)
{
    // A graphic without a usable size cannot be read this way, because the stored rows carry no
    // dimensions of their own.
    if (size.width <= 0 || size.height <= 0)
        return EB_ERR_NO_SUCH_BINARY;
    // Stored rows are padded to whole bytes, BMP rows to four bytes, and 62 bytes go to the BMP
    // headers and the two-colour palette. A graphic 20 wide and 10 high has 3 bytes per row and 30
    // in all, while its BMP takes 4 * 1 * 10 + 62 = 102.
    const qsizetype rowBytes = (qsizetype(size.width) + 7) / 8;
    const qsizetype bitmapBytes = rowBytes * size.height;
    const qsizetype bmpBytes = 4 * ((qsizetype(size.width) + 31) / 32) * size.height + 62;
    if (bmpBytes > EBook::kMaxMediaBytes)
        return EB_ERR_FAIL_READ_BINARY;
    // The raw read continues from the book's current text position, so the seek has to come first.
    EB_Error_Code error = eb_seek_text(book, &position);
    if (error != EB_SUCCESS)
        return error;
    // Filled with zeros so that a short read leaves the remaining rows blank.
    std::vector<char> bitmap(size_t(bitmapBytes), '\0');
    ssize_t read = 0;
    error = eb_read_rawtext(book, bitmap.size(), bitmap.data(), &read);
    if (error != EB_SUCCESS)
        return error;
    if (read <= 0)
        return EB_ERR_NO_SUCH_BINARY;
    QByteArray bmp(bmpBytes, '\0');
    size_t bmpLength = 0;
    error = eb_bitmap_to_bmp(bitmap.data(), size.width, size.height, bmp.data(), &bmpLength);
    if (error != EB_SUCCESS)
        return error;
    // The buffer was sized by calculation; the length reported by the library decides what is
    // kept.
    bmp.truncate(qsizetype(bmpLength));
    data += bmp;
    return EB_SUCCESS;
}

} // namespace

// Drops bytes 12 to 43 when a second "fmt " chunk starts at 44 and none stands at 12. The 12-byte
// RIFF start then leads straight into the sound's own format: a chunk of 2048 bytes shrinks to
// 2016. Chunks under 48 bytes come back unchanged, as there is no room for the tag.
QByteArray repairedWaveStart(const QByteArray& firstChunk)
{
    const bool ownFormat = firstChunk.size() >= kWaveHeaderSize + 4
        && firstChunk.mid(kWaveHeaderSize, 4) == "fmt " && firstChunk.mid(12, 4) != "fmt ";
    if (!ownFormat)
        return firstChunk;
    return firstChunk.left(12) + firstChunk.mid(kWaveHeaderSize);
}

// A sound that sets up but yields no bytes gives an empty array; nullopt means a library error.
std::optional<QByteArray> EBook::soundFrom(EBLocation start, EBLocation end)
{
    // Held until the return: eb_set_binary_wave stores the range in mBook and the reads continue
    // from that state, so no other use of the book may come between them.
    const auto library = holdLibrary();
    const EB_Position from { start.page, start.offset };
    const EB_Position to { end.page, end.offset };
    EB_Error_Code error = eb_set_binary_wave(&mBook, &from, &to);
    if (error != EB_SUCCESS) {
        qCWarning(lcEPWING, "set_binary_wave : %s", eb_error_message(error));
        return std::nullopt;
    }
    QByteArray data;
    error = readBinary(&mBook, data, repairedWaveStart);
    if (error != EB_SUCCESS) {
        qCWarning(lcEPWING, "eb_read_binary (wave) : %s", eb_error_message(error));
        return std::nullopt;
    }
    return data;
}

// Tries the library's binary graphic first and falls back to raw bitmap rows in the text. Type 0
// is colour; other values are read as monochrome, which needs the size up front.
std::optional<QByteArray> EBook::imageAt(EBLocation location, int type, SSize size)
{
    const auto library = holdLibrary();
    const EB_Position position { location.page, location.offset };
    EB_Error_Code error = type == 0
        ? eb_set_binary_color_graphic(&mBook, &position)
        : eb_set_binary_mono_graphic(&mBook, &position, size.width, size.height);
    QByteArray data;
    // A graphic that could not be set up leaves nothing to read: its own error decides.
    if (error == EB_SUCCESS)
        error = readBinary(&mBook, data);
    // These two codes lead to the raw reading. A graphic that outgrew the media limit arrives here
    // too, and readRawBitmap applies the same limit to its own result.
    if (error == EB_ERR_NO_SUCH_BINARY || error == EB_ERR_FAIL_READ_BINARY) {
        data.clear();
        error = readRawBitmap(&mBook, position, size, data);
    }
    if (error != EB_SUCCESS || data.isEmpty()) {
        qCWarning(lcEPWING, "failed to set_binary_graphic : %s",
            eb_error_message(error != EB_SUCCESS ? error : EB_ERR_NO_SUCH_BINARY));
        return std::nullopt;
    }
    return data;
}

// Picks the fonts that fontImageWithCode sets later. The small one is 16 dots high and the large
// one is the tallest the book lists; both stay at 16 when the list cannot be read.
void EBook::setFontSize()
{
    const auto library = holdLibrary();
    mSmallFontType = EB_FONT_16;
    mLargeFontType = EB_FONT_16;
    std::array<EB_Font_Code, EB_MAX_FONTS> fonts {};
    int count = 0;
    if (eb_font_list(&mBook, fonts.data(), &count) != EB_SUCCESS) {
        qCWarning(lcEPWING, "eb_font_list() failed.");
        return;
    }
    // The library numbers its font codes by rising height, so the largest code is the tallest
    // font: 16 and 30 dots are codes 0 and 2, which gives 2.
    for (int i = 0; i < count && i < EB_MAX_FONTS; ++i)
        mLargeFontType = std::max<int32_t>(mLargeFontType, fonts[size_t(i)]);
}

// Kind 1 reads a wide glyph, other kinds a narrow one. The sizes and the bitmap come from the font
// currently set in mBook, so eb_set_font precedes them and the font is unset again on each later
// way out.
std::optional<QByteArray> EBook::fontImageWithCode(int code, int kind, bool small)
{
    const auto library = holdLibrary();
    if (!hasSubbook() || eb_set_font(&mBook, small ? mSmallFontType : mLargeFontType) != EB_SUCCESS)
        return std::nullopt;
    const auto fail = [this](const char* format, EB_Error_Code error) {
        qCWarning(lcEPWING, format, eb_error_message(error));
        eb_unset_font(&mBook);
        return std::nullopt;
    };
    int height = 0;
    EB_Error_Code error = eb_font_height(&mBook, &height);
    if (error != EB_SUCCESS)
        return fail("eb_font_height:%s", error);
    int width = 0;
    error = kind == 1 ? eb_wide_font_width(&mBook, &width) : eb_narrow_font_width(&mBook, &width);
    if (error != EB_SUCCESS)
        return fail("eb_*_font_width:%s", error);
    // Sized for a wide glyph of 48 dots, the largest the library has, so that either kind at any
    // height fits.
    std::array<char, EB_SIZE_WIDE_FONT_48> bitmap {};
    error = kind == 1 ? eb_wide_font_character_bitmap(&mBook, code, bitmap.data())
                      : eb_narrow_font_character_bitmap(&mBook, code, bitmap.data());
    if (error != EB_SUCCESS)
        return fail("eb_wide_font_character_bitmap:%s", error);
    QByteArray bmp(EB_SIZE_FONT_IMAGE, '\0');
    size_t length = 0;
    error = eb_bitmap_to_bmp(bitmap.data(), width, height, bmp.data(), &length);
    // Unset before the error test, so success and failure both leave the book without a current
    // font.
    eb_unset_font(&mBook);
    if (error != EB_SUCCESS)
        return std::nullopt;
    bmp.truncate(qsizetype(length));
    return bmp;
}
