#pragma once

// Checks of a subbook's own bytes that the EB library trusts without checking: a damaged or
// crafted book would make it read past its buffers, so such a subbook is refused before the
// library reads the bytes in question. Both run in the library hold (EBook::holdLibrary).
//
//   if (const std::optional<QString> fault = multiSearchPagesFault(book, code))
//       refuse(*fault);             // e.g. "multi search 1, entry 1 claims 140 index rows ..."
//   else if (eb_set_subbook(&book, code) == EB_SUCCESS && textEndsInsideControl(book))
//       refuse("the text ends inside a control sequence");

#include <optional>

#include <QString>

#include <eb/eb.h>

// Why the library would read past its page buffer, or write past its table of entries, while
// it loads the multi-search pages of the subbook `code` (which eb_set_subbook does); nothing
// when they fit, when the subbook was loaded before, or when the library fails on them itself
// (an unreadable page, more entries than it ever takes).
std::optional<QString> multiSearchPagesFault(const EB_Book& book, EB_Subbook_Code code);

// True when the selected subbook's text file ends inside a control sequence that the library
// steps over by its whole length. A tail that cannot be read is not reported: the library's
// reads there fail with an error too.
bool textEndsInsideControl(EB_Book& book);
