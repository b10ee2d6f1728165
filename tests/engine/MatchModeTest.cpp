#include "engine/index/MatchMode.h"

#include <gtest/gtest.h>

TEST(MatchMode, AcceptsByTheWordEdgesTheModeWants)
{
    // Rows: mode; columns: (start, end) = (no, no), (yes, no), (no, yes), (yes, yes).
    const struct {
        int16_t mode; // the preference's number
        bool accepts[4];
    } cases[] = {
        { 0, { true, true, true, true } },
        { 1, { true, true, true, true } },
        { 2, { false, true, false, true } },
        { 3, { false, false, true, true } },
        { 4, { false, false, false, true } },
        { 5, { false, false, false, true } },
        { 6, { true, true, true, true } },
    };
    for (const auto& c : cases) {
        for (int edges = 0; edges < 4; ++edges)
            EXPECT_EQ(matchModeAccepts(edges & 1, edges & 2, searchModeFromNumber(c.mode)),
                c.accepts[edges])
                << "mode " << c.mode << " edges " << edges;
    }
}
