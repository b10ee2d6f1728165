// Preprocessed (never compiled) with one library's include folders: the header SEEN must be
// found there and UNSEEN must not, or a file of that library could include across the layers.
#if !__has_include(SEEN)
#error the library does not see its own headers
#endif
#if __has_include(UNSEEN)
#error the library sees a header the layers forbid it
#endif
