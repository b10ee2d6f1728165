#include <gtest/gtest.h>

#include "mainwindow/KanjiReadingInfo.h"

namespace {

// The stored byte is the resource's layout: ON count low, KUN count above it, Jouyou on top.
TEST(KanjiReadingInfo, ReadsTheFieldsOfTheStoredByte)
{
    struct Case {
        uint8_t bits;
        int on;
        int kun;
        bool jouyou;
    };
    for (const Case& row :
        { Case { 0x00, 0, 0, false }, Case { 0x8A, 2, 1, true }, Case { 0x07, 7, 0, false },
            Case { 0x78, 0, 15, false }, Case { 0xFF, 7, 15, true } }) {
        const KanjiReadingInfo info { row.bits };
        EXPECT_EQ(info.onCount(), row.on) << int(row.bits);
        EXPECT_EQ(info.kunCount(), row.kun) << int(row.bits);
        EXPECT_EQ(info.isJouyou(), row.jouyou) << int(row.bits);
    }
    // The table as at start: a kanji list test may have filled it already.
    clearKanjiReadingInfo();
    EXPECT_EQ(gKanjiReadingInfo.size(), 6355u);
    EXPECT_EQ(gKanjiReadingInfo[6354].bits, 0);
}

} // namespace
