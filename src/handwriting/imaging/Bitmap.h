#pragma once

// The byte-per-pixel image of one kanji that the developer image pipeline works on, with the
// pixel conventions every step keeps to: 1 ink, 255 paper (and every read outside the image),
// 0 ink an algorithm has consumed, other values labels of single algorithms.
//
//   Bitmap image(5, 5, 255);
//   image.setPixel(2, 1, 1);   // column 2, row 1
//   image.getAt(1, 2)          // -> 1 (row, column)
//   image.getPixel(-1, 0)      // -> 255

#include <cstddef>
#include <cstdint>
#include <vector>

struct CvRect {
    CvRect() = default;
    CvRect(int32_t xValue, int32_t yValue, int32_t widthValue, int32_t heightValue)
        : x(xValue)
        , y(yValue)
        , width(widthValue)
        , height(heightValue)
    {
    }
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const CvRect&, const CvRect&) = default;
};

inline constexpr uint8_t kInk = 1;
inline constexpr uint8_t kPaper = 255;
inline constexpr uint8_t kConsumedInk = 0;

class Bitmap {
public:
    Bitmap();
    Bitmap(int32_t width, int32_t height, uint8_t fill);
    // An independent copy of the source's pixels (kanji -1, bounds cleared); empty without one.
    explicit Bitmap(const Bitmap* source);
    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;

    // Stores the size and sets every pixel to fill (earlier pixels are not kept); a size
    // below one pixel leaves no pixels. Resets kanji, keeps bounds.
    void resize(int32_t width, int32_t height, uint8_t fill);

    int32_t width() const { return mWidth; }
    int32_t height() const { return mHeight; }
    // Row-major pixels, null when the bitmap has none.
    uint8_t* map() { return mPixels.empty() ? nullptr : mPixels.data(); }
    const uint8_t* map() const { return mPixels.empty() ? nullptr : mPixels.data(); }
    uint8_t* rowPointer(int32_t row);

    bool isValid(int32_t column, int32_t row) const
    {
        return !mPixels.empty() && column >= 0 && column < mWidth && row >= 0 && row < mHeight;
    }
    uint8_t getPixel(int32_t column, int32_t row) const
    {
        return isValid(column, row) ? mPixels[index(column, row)] : kPaper;
    }
    void setPixel(int32_t column, int32_t row, int value)
    {
        if (isValid(column, row))
            mPixels[index(column, row)] = static_cast<uint8_t>(value);
    }
    uint8_t getAt(int32_t row, int32_t column) const { return getPixel(column, row); }
    void setAt(int32_t row, int32_t column, int value) { setPixel(column, row, value); }
    // Inside the size, whether or not there are pixels.
    bool contains(int32_t row, int32_t column) const
    {
        return row >= 0 && row < mHeight && column >= 0 && column < mWidth;
    }

    int32_t kanji = -1;
    CvRect bounds;

private:
    size_t index(int32_t column, int32_t row) const
    {
        return static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(mWidth);
    }

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::vector<uint8_t> mPixels;
};

// A grey image to ink and paper: below 127 becomes ink, anything else paper.
void binarizeBitmap(Bitmap& bitmap);

// The smallest box holding every pixel other than the background; without one, its width and
// height come out zero or negative.
CvRect boxOfPixelsOtherThan(const Bitmap& bitmap, uint8_t background);

struct InkBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

enum class InkBoundsOf { NotPaper = 0, NotZero = 1 };
// The box of the pixels that differ from 255 (NotPaper) or from 0 (NotZero).
InkBox inkBounds(const Bitmap& bitmap, InkBoundsOf which);
