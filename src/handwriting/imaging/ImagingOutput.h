#pragma once

// The developer image pipeline reports its diagnostics as text dumps on standard output.
// Every dump goes through imagingPrint, so a test (or a developer view) can take the text
// of its own thread instead:
//
//   ImagingOutputCapture capture;
//   boundarySegments(&bitmap);
//   capture.text()   // -> "GROUP 0:\n\nBoundary:\n..."

#include <string>

// printf-style; to standard output unless a capture is active on this thread.
void imagingPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Collects what imagingPrint writes on this thread while it lives (captures nest).
class ImagingOutputCapture {
public:
    ImagingOutputCapture();
    ~ImagingOutputCapture();
    ImagingOutputCapture(const ImagingOutputCapture&) = delete;
    ImagingOutputCapture& operator=(const ImagingOutputCapture&) = delete;

    const std::string& text() const { return mText; }

private:
    std::string mText;
    std::string* mPrevious;
};
