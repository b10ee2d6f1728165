/*
 * Formats diagnostic text and sends it to standard output, or to the innermost capture through a
 * pointer held per thread.
 */
#include "handwriting/imaging/ImagingOutput.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {
thread_local std::string* tCapture = nullptr;
}

void imagingPrint(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    if (!tCapture) {
        std::vprintf(format, arguments);
        va_end(arguments);
        return;
    }
    // Measuring uses up an argument list, so it works on a copy and leaves the original for the
    // real formatting.
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
        tCapture->append(buffer.data(), static_cast<size_t>(length));
    }
    va_end(arguments);
}

ImagingOutputCapture::ImagingOutputCapture()
    : mPrevious(tCapture)
{
    tCapture = &mText;
}

ImagingOutputCapture::~ImagingOutputCapture()
{
    // Captures have to end in reverse order of creation, or this would restore the wrong one.
    tCapture = mPrevious;
}
