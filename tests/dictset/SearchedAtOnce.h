#pragma once

// One dictionary of a set searched by two threads at once, each searching its own query over and
// over: each must get what it gets alone (its headword rows and its styled entries).

#include <string>
#include <thread>

#include <QString>

#include "dictset/DictOwner.h"
#include "dictset/StyledPlainText.h"
#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"

namespace yomira::test {

// The rows of the dictionary's headword search and its styled entries as text, for comparing.
inline std::string searchedIn(CDictOwner& owner, const CZDict* dict, const QString& query)
{
    std::string text;
    const RequestResults results
        = owner.FindHeadwords(SearchRequest::inDictionary(query, dict), nullptr);
    if (const CResults* rows = results.rowsOf(dict)) {
        Result row;
        for (int32_t i = 0; rows->GetRow(i, row); ++i)
            text += QString::fromUtf16(row.uHeadword).toStdString() + " "
                + std::to_string(row.items) + " " + std::to_string(row.fitLen) + "\n";
    }
    for (const DictFailure& failure : results.failures)
        text += failure.reason.toStdString() + "\n";
    CStyleTextHandler output(0x20000, 10000);
    owner.DoSearch(SearchRequest::inDictionary(query, dict), output, nullptr);
    return text + styledPlainText(output);
}

// Searches the two queries alone, then on two threads at once for some rounds: the searches
// that came out otherwise than alone. Fails the test when a query finds nothing alone or both
// find the same (the comparison would prove nothing).
inline int searchesDifferingOnTwoThreads(
    CDictOwner& owner, const CZDict* dict, const QString (&queries)[2], int rounds = 15)
{
    std::string alone[2];
    for (int i = 0; i < 2; ++i) {
        alone[i] = searchedIn(owner, dict, queries[i]);
        EXPECT_NE(alone[i].find('\n'), std::string::npos) << "found nothing: " << alone[i];
    }
    EXPECT_NE(alone[0], alone[1]);
    int wrong[2] = {};
    const auto searchRepeatedly = [&](int i) {
        for (int round = 0; round < rounds; ++round)
            wrong[i] += searchedIn(owner, dict, queries[i]) != alone[i];
    };
    std::thread other(searchRepeatedly, 1);
    searchRepeatedly(0);
    other.join();
    return wrong[0] + wrong[1];
}

} // namespace yomira::test
