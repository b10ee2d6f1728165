#pragma once

// Places and sizes in an EPWING book as links and search results carry them.

#include <cstdint>

// A text position of one book: ebook is the number of the EBook that read it (EBook numbers
// are unique within a run), page and offset the library's text position.
struct EBLocation {
    int32_t ebook = 0;
    int32_t page = 0;
    int32_t offset = 0;

    friend bool operator==(const EBLocation&, const EBLocation&) = default;
};

// Size of a graphic in dots.
struct SSize {
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const SSize&, const SSize&) = default;
};
