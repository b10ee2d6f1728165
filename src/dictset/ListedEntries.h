#pragma once

// The answer the word page gives, as one styled text: the dictionaries its headword search lists
// for the query (CDictOwner::FindHeadwords: those with the best fit, in list order), each with
// the entries its row shows in the article (searchRowEntries of its first row), under a header
// naming it and counting them. Any thread; the dictionaries are held while each is searched.
//
//   CStyleTextHandler output(0x100000, 30000);
//   const int64_t entries = writeListedEntries(owner, SearchRequest::fromUser(u"さくら"_s),
//   output);
//   // KANJIDIC (2 entries) ..., EDICT (74 entries) ..., ENAMDICT ...: the rows the window lists

#include <cstdint>

class CDictOwner;
class CStyleTextHandler;
struct SearchRequest;

// Appends the listed dictionaries' entries to output ("Nothing found" when none has any, with
// the headers on): the entries written.
int64_t writeListedEntries(
    CDictOwner& owner, const SearchRequest& request, CStyleTextHandler& output);
