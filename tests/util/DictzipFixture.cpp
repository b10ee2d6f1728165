/*
 * Builds dictzip files in memory for the tests, and holds small helpers to change their bytes and
 * inflate data. makeDictzip first deflates the content in chunks, because the header's table must
 * list their compressed sizes, and then joins header, chunks and trailer. The options add or leave
 * out header parts, so a test can ask for unusual files as well as ordinary ones. Failures of zlib
 * are thrown as runtime_error.
 */
#include "DictzipFixture.h"

#include <stdexcept>
#include <vector>

#include <zlib.h>

namespace yomira::test {
namespace {

void appendLittleEndian16(std::string& out, unsigned value)
{
    // Only the low 16 bits are kept, so lengths and sizes written this way must stay below 65536.
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void appendLittleEndian32(std::string& out, uint32_t value)
{
    appendLittleEndian16(out, value & 0xFFFF);
    appendLittleEndian16(out, value >> 16);
}

// Each chunk deflated on its own terms: a full flush after every chunk but the last.
std::vector<std::string> deflateChunks(std::string_view content, size_t chunkLength)
{
    z_stream stream {};
    // Negative window bits give raw deflate data without the zlib wrapper, since the gzip header
    // and trailer are added by hand.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY)
        != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    std::vector<std::string> chunks;
    for (size_t at = 0; at < content.size(); at += chunkLength) {
        const size_t length = std::min(chunkLength, content.size() - at);
        const bool last = at + length == content.size();
        // deflateBound allows for the data; the 64 extra bytes leave room for the marker that a
        // full flush adds.
        std::string out(deflateBound(&stream, length) + 64, '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data() + at));
        stream.avail_in = static_cast<uInt>(length);
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        // A full flush ends on a byte border and forgets the earlier text, so the next chunk can
        // be inflated without the ones before it. Only the last chunk closes the stream.
        const int result = deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
        if (result != (last ? Z_STREAM_END : Z_OK) || stream.avail_in != 0)
            throw std::runtime_error("deflate failed");
        out.resize(out.size() - stream.avail_out);
        chunks.push_back(std::move(out));
    }
    deflateEnd(&stream);
    return chunks;
}

} // namespace

std::string makeDictzip(std::string_view content, const DictzipOptions& options)
{
    const std::vector<std::string> chunks = deflateChunks(content, options.chunkLength);

    std::string extra;
    if (options.randomAccessField) {
        extra += "RA";
        // Three 16-bit fields, then one table entry per chunk: three chunks give 6 + 6 = 12.
        appendLittleEndian16(extra, static_cast<unsigned>(6 + 2 * chunks.size()));
        appendLittleEndian16(extra, options.version);
        appendLittleEndian16(extra, options.chunkLength);
        appendLittleEndian16(extra, static_cast<unsigned>(chunks.size()));
        for (const std::string& chunk : chunks)
            appendLittleEndian16(extra, static_cast<unsigned>(chunk.size()));
    }
    extra += options.extraAfter;

    // 0x04 announces the extra field and is set even if that field is empty. The other bits are
    // added only for parts that are really written.
    int flags = 0x04;
    if (options.headerCrc)
        flags |= 0x02;
    if (!options.fileName.empty())
        flags |= 0x08;
    if (!options.comment.empty())
        flags |= 0x10;
    // The fixed ten bytes of a gzip header: magic, method 8 for deflate, the flags, a zero time,
    // then the extra flags and the system.
    std::string out = { '\x1F', '\x8B', '\x08', static_cast<char>(flags), 0, 0, 0, 0, 2, 3 };
    appendLittleEndian16(out, static_cast<unsigned>(extra.size()));
    out += extra;
    // Adding the character '\0' appends a real NUL; the string literal "\0" would append nothing.
    if (!options.fileName.empty())
        out += options.fileName + '\0';
    if (!options.comment.empty())
        out += options.comment + '\0';
    // Covers the header written so far, so it has to come after the name and comment. It is the
    // low half of the CRC-32.
    if (options.headerCrc) {
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data()), out.size());
        appendLittleEndian16(out, crc & 0xFFFF);
    }
    for (const std::string& chunk : chunks)
        out += chunk;
    // The trailer describes the uncompressed content: its CRC-32, then its length.
    appendLittleEndian32(out,
        static_cast<uint32_t>(crc32(
            0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()))));
    appendLittleEndian32(out, static_cast<uint32_t>(content.size()));
    return out;
}

void putLittleEndian16(std::string& bytes, size_t at, unsigned value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

unsigned getLittleEndian16(const std::string& bytes, size_t at)
{
    // Without the unsigned casts a byte such as 0xFF would be extended as a negative number where
    // char is signed, and spoil the upper bits.
    return static_cast<unsigned char>(bytes[at])
        | (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8);
}

std::string sampleText(size_t length)
{
    std::string text;
    // The line number makes the lines differ, so bytes read from the wrong place seldom match. The
    // final cut goes by bytes and may split a Japanese character.
    for (int line = 0; text.size() < length; ++line)
        text += "line " + std::to_string(line) + " of the sample: 漢字 かな ABC\n";
    text.resize(length);
    return text;
}

std::string inflateBytes(std::string_view compressed, int windowBits, bool* ended)
{
    z_stream stream {};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        throw std::runtime_error("inflateInit2 failed");
    std::string out;
    std::vector<char> piece(1 << 20);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    int result = Z_OK;
    // Runs until the stream ends or inflate reports something else. Input that stops early ends
    // the loop too, as inflate then makes no progress and returns Z_BUF_ERROR; what was inflated
    // by then is still returned.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(piece.data());
        stream.avail_out = static_cast<uInt>(piece.size());
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(piece.data(), piece.size() - stream.avail_out);
    }
    inflateEnd(&stream);
    // Tells a complete stream from one that broke off, which the returned bytes alone don't show.
    if (ended)
        *ended = result == Z_STREAM_END;
    return out;
}

} // namespace yomira::test
