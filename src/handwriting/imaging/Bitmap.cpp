/*
 * Keeps the pixel storage of a kanji image and the scans over the whole of it. resize keeps the
 * requested size even when no pixels can be held, so an empty pixel vector, not a zero size, marks
 * a bitmap without pixels; reads then give paper and writes are dropped.
 */
#include "handwriting/imaging/Bitmap.h"

#include <algorithm>
#include <new>

Bitmap::Bitmap()
{
    resize(0, 0, kPaper);
}

Bitmap::Bitmap(int32_t width, int32_t height, uint8_t fill)
{
    resize(width, height, fill);
}

Bitmap::Bitmap(const Bitmap* source)
{
    resize(0, 0, kPaper);
    if (source) {
        resize(source->width(), source->height(), kPaper);
        // Either side may be without pixels despite its size, so the copy needs equal, non-empty
        // storage.
        if (!mPixels.empty() && source->mPixels.size() == mPixels.size())
            mPixels = source->mPixels;
    }
}

void Bitmap::resize(int32_t width, int32_t height, uint8_t fill)
{
    kanji = -1;
    mWidth = width;
    mHeight = height;
    // Widened before multiplying, so large sides do not overflow 32 bits.
    const int64_t size = static_cast<int64_t>(width) * height;
    if (width < 1 || height < 1 || size < 1) {
        mPixels = {};
        return;
    }
    try {
        mPixels.assign(static_cast<size_t>(size), fill);
    } catch (const std::bad_alloc&) {
        mPixels = {};
    }
}

uint8_t* Bitmap::rowPointer(int32_t row)
{
    return mPixels.empty() ? nullptr : mPixels.data() + static_cast<ptrdiff_t>(row) * mWidth;
}

void binarizeBitmap(Bitmap& bitmap)
{
    uint8_t* pixels = bitmap.map();
    if (!pixels)
        return;
    const size_t size = static_cast<size_t>(bitmap.width()) * static_cast<size_t>(bitmap.height());
    // 126 becomes ink and 127 paper; an image already in 1 and 255 is unchanged.
    std::transform(
        pixels, pixels + size, pixels, [](uint8_t v) { return v < 127 ? kInk : kPaper; });
}

CvRect boxOfPixelsOtherThan(const Bitmap& bitmap, uint8_t background)
{
    int minX = bitmap.width();
    int minY = bitmap.height();
    int maxX = 0;
    int maxY = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.getPixel(x, y) == background)
                continue;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    // With no match in a 5 x 5 bitmap the start values remain and give (5, 5, -4, -4).
    return CvRect(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

InkBox inkBounds(const Bitmap& bitmap, InkBoundsOf which)
{
    const CvRect box = boxOfPixelsOtherThan(bitmap, which == InkBoundsOf::NotPaper ? kPaper : 0);
    return { double(box.x), double(box.y), double(box.width), double(box.height) };
}
