/*
 * Checks how a text scrap takes in the lines a search finds, keeps them in rank order and writes
 * them out as styled text or HTML. The ranking tests give the same seeded random lines to a
 * reference scrap and to the one under test, then compare texts, drops and level; first for a
 * single scrap, then for pieces that are merged, in turn or on threads with a shared bound.
 * StartRanking comes before the first line, and FinishRanking after the last line or merge. The
 * later tests cover the styles, the limits on output and the HTML helpers.
 */
#include "engine/styled/TextScrap.h"

#include "engine/prefs/EngineGlobals.h"
#include "engine/styled/SharedRankBound.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/EdictEntries.h"
#include "japanese/TextBuffers.h"

#include "StyledTextDump.h"
#include "support/TestSupport.h"

#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using yomira::test::runsOf;
using yomira::test::runText;
using yomira::test::sjis;

namespace {

// The scrap writes its lines with the settings of a search: mSettings, the defaults unless a
// test changes them.
class TextScrapTest : public ::testing::Test {
protected:
    SearchSettings wholeWord() const
    {
        // Works on a copy, so a test can write the same scrap in whole-word mode and then again
        // with the unchanged mSettings.
        SearchSettings settings = mSettings;
        settings.mode = SearchMode::WholeWord;
        return settings;
    }

    // The text of each line in scrap order.
    static std::vector<std::string> linesOf(const CTextScrap& scrap)
    {
        std::vector<std::string> lines;
        // A TextString has room for a line of 65,000 bytes, so one is put on the heap and used for
        // each line in turn. Lines are numbered from 1.
        auto line = std::make_unique<TextString>();
        for (int32_t i = 1; i <= scrap.GetCount(); ++i) {
            EXPECT_TRUE(scrap.GetLine(i, *line));
            lines.emplace_back(line->text, static_cast<size_t>(line->textLength));
        }
        return lines;
    }

    // Fills the quality parts in the order given. Going by the cases sorted below, part 0 marks a
    // common word, 1 and 2 are the text before and after the match, 3 the words, 4 the commas and
    // 5 the parentheses. The list must not be longer than the quality array.
    static MatchRating rating(std::initializer_list<int> quality, int keyLength = 0,
        int okurigana = 0, int partOfSpeech = 0)
    {
        MatchRating r;
        int i = 0;
        for (const int q : quality)
            r.quality[i++] = static_cast<uint8_t>(q);
        r.keyLength = static_cast<int16_t>(keyLength);
        r.okurigana = static_cast<int16_t>(okurigana);
        r.partOfSpeech = static_cast<int16_t>(partOfSpeech);
        return r;
    }

    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on with
    // the line missing.
    static void addRated(CTextScrap& scrap, const std::string& text, const MatchRating& r)
    {
        ASSERT_EQ(
            scrap.AddStyledLine(text.data(), static_cast<int64_t>(text.size()), 0, 0, 1, r, 0x628),
            1);
    }

    // A new fixture is made for each test, so a change to the settings does not reach the next
    // one.
    SearchSettings mSettings;
};

} // namespace

TEST_F(TextScrapTest, LevelsDecideWhatSetLineKeeps)
{
    CTextScrap scrap;
    EXPECT_GT(scrap.SetLine("five", 4, 0, 5), 0);
    EXPECT_EQ(scrap.GetLevel(), 5);
    // The scrap is at level 5: a line of level 3 is refused with -1, one of level 5 joins the
    // first, and one of level 7 clears both and raises the level, which leaves a count of 1.
    EXPECT_EQ(scrap.SetLine("three", 5, 0, 3), -1);
    EXPECT_GT(scrap.SetLine("five too", 8, 0, 5), 0);
    EXPECT_EQ(scrap.GetCount(), 2);
    EXPECT_GT(scrap.SetLine("seven", 5, 0, 7), 0);
    EXPECT_EQ(scrap.GetCount(), 1);
    EXPECT_EQ(scrap.GetLevel(), 7);

    TextString header;
    ASSERT_TRUE(scrap.GetLineHeader(1, header));
    EXPECT_EQ(header.encoding, 0x628);
    EXPECT_EQ(header.matchLength, 7);
    EXPECT_EQ(header.rating.keyLength, 7);
    EXPECT_EQ(header.rating.quality[2], 5); // the text length
    EXPECT_EQ(header.rating.quality[3], 7);

    // This way of adding obeys the level as well: 6 is below the 7 held.
    EXPECT_EQ(scrap.AddStyledLine("x", 1, 0, 6, 1, {}, 1), -1);
    // The level has to go back to 0 with the lines, or the empty scrap would go on refusing weaker
    // ones.
    scrap.Clear();
    EXPECT_EQ(scrap.GetCount(), 0);
    EXPECT_EQ(scrap.GetLevel(), 0);
}

TEST_F(TextScrapTest, AddMatchRaisesTheLevelButRefusesNothing)
{
    CTextScrap scrap;
    // The ranges are [8,9], [0,4] and [3,6], out of order on purpose. Once sorted, [3,6] begins
    // inside [0,4] and is left out, so two remain.
    const int64_t starts[] = { 8, 0, 3 };
    const int64_t ends[] = { 9, 4, 6 };
    ASSERT_TRUE(scrap.AddMatch("abcdefghij", 10, 4, 3, starts, ends, {}, 1, 1));
    EXPECT_EQ(scrap.GetLevel(), 4);
    // A level of 2 is below the 4 reached, and SetLine would refuse it. Here the line is added and
    // the level stays at 4.
    ASSERT_TRUE(scrap.AddMatch("xyz", 3, 2, 0, nullptr, nullptr, {}, 1, 1));
    EXPECT_EQ(scrap.GetLevel(), 4);
    EXPECT_EQ(scrap.GetCount(), 2);

    auto line = std::make_unique<TextString>();
    ASSERT_TRUE(scrap.GetLine(2, *line)); // the longer text sorts second
    ASSERT_EQ(line->rangeCount, 2); // sorted, and [3,6] overlaps [0,4]
    EXPECT_EQ(line->rangeStarts[0], 0);
    EXPECT_EQ(line->rangeEnds[0], 4);
    EXPECT_EQ(line->rangeStarts[1], 8);
}

TEST_F(TextScrapTest, LinesSortByTheirRating)
{
    // Each row differs in the part it names, with the parts that come earlier in the order equal.
    // For before and after, the sum counts first: 1+1 is less than 3+0. The byte 0xFF is read as
    // -1 and so sorts before 0; with equal sums of 3, the smaller before wins.
    const struct {
        const char* name;
        MatchRating first, second; // first sorts before second
        std::string firstText = "a", secondText = "a";
    } cases[] = {
        { "common word first", rating({ 1 }), rating({ 0 }) },
        { "outside parentheses first", rating({ 0, 0, 0, 0, 0, 0 }), rating({ 0, 0, 0, 0, 0, 1 }) },
        { "smaller before+after", rating({ 0, 1, 1 }), rating({ 0, 3, 0 }) },
        { "signed before+after", rating({ 0, 0xFF, 0 }), rating({ 0, 0, 0 }) },
        { "equal sums: before decides", rating({ 0, 1, 2 }), rating({ 0, 2, 1 }) },
        { "fewer words", rating({ 0, 0, 0, 1 }), rating({ 0, 0, 0, 2 }) },
        { "fewer commas", rating({ 0, 0, 0, 0, 1 }), rating({ 0, 0, 0, 0, 2 }) },
        { "okurigana first", rating({ 0 }, 0, 1), rating({ 0 }, 0, 0) },
        { "shorter key", rating({ 0 }, 2), rating({ 0 }, 3) },
        { "shorter text", rating({ 0 }), rating({ 0 }), "ab", "abc" },
        { "text bytes", rating({ 0 }), rating({ 0 }), "ab", "ac" },
    };
    for (const auto& c : cases) {
        // Adding the pair in both orders shows that the place comes from the rating and not from
        // the order of insertion.
        for (const bool reversed : { false, true }) {
            CTextScrap scrap;
            if (reversed) {
                addRated(scrap, c.secondText, c.second);
                addRated(scrap, c.firstText, c.first);
            } else {
                addRated(scrap, c.firstText, c.first);
                addRated(scrap, c.secondText, c.second);
            }
            auto line = std::make_unique<TextString>();
            ASSERT_TRUE(scrap.GetLine(1, *line));
            EXPECT_EQ(
                0, std::memcmp(&line->rating.quality, c.first.quality, sizeof c.first.quality))
                << c.name;
            EXPECT_EQ(line->rating.okurigana, c.first.okurigana) << c.name;
            EXPECT_EQ(line->rating.keyLength, c.first.keyLength) << c.name;
            EXPECT_EQ(std::string(line->text), c.firstText) << c.name;
        }
    }
}

// Ranking gives the lines, bytes and all, that sorted insertion with the worst line dropped
// past the limit gives, also among lines that compare equal but differ in what the order does
// not look at (the part of speech, the match); a long line is cut the same way.
TEST_F(TextScrapTest, RankingKeepsWhatSortedInsertionWithDropsKeeps)
{
    // The limits include 0, where no line is kept, and 1000, more than the 300 lines added, where
    // none is dropped.
    for (const int32_t keep : { 0, 1, 7, 40, 1000 }) {
        CTextScrap inserted;
        CTextScrap ranked;
        ranked.StartRanking(keep);
        int64_t dropped = 0;
        // The seed depends on the limit alone, so a failing case gives the same lines when run
        // again.
        std::mt19937 random(static_cast<uint32_t>(keep));
        for (int i = 0; i < 300; ++i) {
            // One letter, a or b, repeated one to three times gives just six short texts, so equal
            // keys are frequent. The sixth line is long enough to be cut.
            const std::string text = i == 5 ? std::string(70000, 'x')
                                            : std::string(1 + random() % 3, 'a' + random() % 2);
            const MatchRating r
                = rating({ static_cast<int>(random() % 2) }, 0, 0, static_cast<int>(random() % 5));
            // Drawn once and given to both scraps. Draws made inside the loop over the scraps
            // would give them different lines.
            const int64_t start = static_cast<int64_t>(random() % 2);
            const int matched = static_cast<int>(random() % 4);
            for (CTextScrap* scrap : { &inserted, &ranked })
                scrap->AddMatch(text.data(), static_cast<int64_t>(text.size()), matched, 1, &start,
                    &start, r, 1, 1);
            if (inserted.GetCount() > keep) {
                // Removes one item, the last. The scrap is sorted, so that is the worst line; the
                // level it may have raised stays.
                inserted.RemoveItems(1, LArray::kLastIndex);
                ++dropped;
            }
        }
        // The ranking reports how many lines it dropped, which must equal the number removed one
        // by one from the reference.
        EXPECT_EQ(ranked.FinishRanking(), dropped) << keep;
        EXPECT_EQ(ranked.GetLevel(), inserted.GetLevel());
        ASSERT_EQ(ranked.GetCount(), inserted.GetCount()) << keep;
        for (int32_t i = 1; i <= ranked.GetCount(); ++i) {
            ASSERT_EQ(ranked.GetItemSize(i), inserted.GetItemSize(i)) << keep << " line " << i;
            // Compares the stored bytes, so a difference in the part of speech or the match shows
            // even where two lines rank the same.
            EXPECT_EQ(0, std::memcmp(ranked.ItemPtr(i), inserted.ItemPtr(i), ranked.GetItemSize(i)))
                << keep << " line " << i;
        }
    }
}

// A search cut into pieces: each piece ranks its own lines, bounded by the last kept key of
// whichever piece is best so far (offered every few lines, the pieces taking turns), and the
// pieces are merged in order: the lines, drops and level are those of one ranking of all lines
// in turn. Many lines share a rank key, so a bound that also dropped equal keys, or came from a
// ranking not yet full, would show.
TEST_F(TextScrapTest, PiecesRankedApartAndMergedKeepWhatOneRankingKeeps)
{
    for (const int32_t keep : { 0, 1, 7, 40 }) {
        // The counts 1 to 4 all divide 300, so the pieces together get each line once. With a
        // remainder, the last lines would go to the reference alone and the results would differ.
        for (const int pieceCount : { 1, 2, 3, 4 }) {
            struct Line {
                std::string text;
                MatchRating rating;
                int matched;
            };
            std::vector<Line> lines;
            std::mt19937 random(static_cast<uint32_t>(keep * 10 + pieceCount));
            for (int i = 0; i < 300; ++i)
                lines.push_back({ std::string(1 + random() % 3, static_cast<char>('a' + random() % 2)),
                    rating({ static_cast<int>(random() % 2), static_cast<int>(random() % 3) }),
                    static_cast<int>(random() % 4) });
            const int64_t start = 0;
            const auto add = [&](CTextScrap& scrap, const Line& line) {
                scrap.AddMatch(line.text.data(), static_cast<int64_t>(line.text.size()),
                    line.matched, 1, &start, &start, line.rating, 1, 1);
            };
            CTextScrap alone;
            alone.StartRanking(keep);
            for (const Line& line : lines)
                add(alone, line);

            std::vector<CTextScrap> pieces(static_cast<size_t>(pieceCount));
            for (CTextScrap& piece : pieces)
                piece.StartRanking(keep);
            // The lowest last key seen so far in any piece. A lower key ranks earlier, so it is
            // the tightest bound known: whatever ranks after it already has enough better lines
            // ahead of it in one piece.
            std::optional<LineRankKey> best;
            const size_t size = lines.size() / static_cast<size_t>(pieceCount);
            for (size_t step = 0; step < size; ++step) {
                for (size_t p = 0; p < pieces.size(); ++p) {
                    CTextScrap& piece = pieces[p];
                    // Every fifth step a piece first offers its own last key and then takes over
                    // the best one, so a bound found by one piece reaches the others while they
                    // are still adding.
                    if (step % 5 == 4) {
                        const std::optional<LineRankKey> worst = piece.WorstRankKey();
                        if (worst && (!best || *worst < *best))
                            best = worst;
                        if (best)
                            piece.BoundRanking(*best);
                    }
                    // Piece p gets the lines from p * size on, a stretch without gaps, so merging
                    // the pieces from first to last follows the order in which the reference got
                    // its lines.
                    add(piece, lines[p * size + step]);
                }
            }
            for (size_t p = 1; p < pieces.size(); ++p)
                pieces[0].MergeRanking(pieces[p]);
            const std::string label
                = std::to_string(keep) + " kept, " + std::to_string(pieceCount) + " pieces";
            // The drops of all pieces are added up in the first one by the merges, including those
            // made because of a bound from another piece.
            EXPECT_EQ(pieces[0].FinishRanking(), alone.FinishRanking()) << label;
            EXPECT_EQ(pieces[0].GetLevel(), alone.GetLevel()) << label;
            EXPECT_EQ(linesOf(pieces[0]), linesOf(alone)) << label;
        }
    }
    // No key before the ranking holds all it keeps.
    CTextScrap scrap;
    scrap.StartRanking(2);
    const int64_t start = 0;
    EXPECT_FALSE(scrap.WorstRankKey());
    scrap.AddMatch("held", 4, 2, 1, &start, &start, rating({ 1 }), 1, 1);
    EXPECT_FALSE(scrap.WorstRankKey());
    scrap.AddMatch("held", 4, 2, 1, &start, &start, rating({ 1 }), 1, 1);
    // Two of two lines are held now, so there is a last key: that of the rating and the text
    // length 4. The text itself is no part of the key.
    EXPECT_EQ(scrap.WorstRankKey(), rankKeyOf(rating({ 1 }), 4));
}

// Pieces on threads of their own, each offering what it holds to one shared bound every few
// lines: the lines, drops and level after the merge are those of one ranking of all lines in
// turn. Many lines share a rank key, so a bound that also dropped equal keys, or counted a
// line twice, would show; the pieces together hold the lines a ranking keeps before any one
// of them does, and a bound counting them together drops lines that a bound made of each
// piece's own last line would not yet.
TEST_F(TextScrapTest, PiecesSharingOneBoundKeepWhatOneRankingKeeps)
{
    // One setup: how many lines are kept, how many pieces share the work, and after how many lines
    // a piece goes back to the shared bound.
    struct Case {
        int32_t keep;
        int pieces;
        int shareEvery; // lines
    };
    // The piece counts 2, 3 and 4 divide the 1200 lines, so none is left over. The cases run from
    // no line kept to 300, half of what each of two pieces is given.
    const Case cases[] = { { 0, 3, 5 }, { 1, 2, 1 }, { 7, 4, 3 }, { 40, 4, 5 }, { 40, 3, 1 },
        { 100, 4, 7 }, { 300, 2, 5 } };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.keep) + " kept, " + std::to_string(c.pieces)
            + " pieces, every " + std::to_string(c.shareEvery);
        struct Line {
            std::string text;
            MatchRating rating;
            int matched;
        };
        std::vector<Line> lines;
        std::mt19937 random(static_cast<uint32_t>(c.keep * 10 + c.pieces));
        for (int i = 0; i < 1200; ++i)
            lines.push_back({ std::string(1 + random() % 3, static_cast<char>('a' + random() % 2)),
                rating({ static_cast<int>(random() % 2), static_cast<int>(random() % 3),
                    static_cast<int>(random() % 3) }),
                static_cast<int>(random() % 4) });
        const int64_t start = 0;
        const auto add = [&](CTextScrap& scrap, const Line& line) {
            scrap.AddMatch(line.text.data(), static_cast<int64_t>(line.text.size()), line.matched,
                1, &start, &start, line.rating, 1, 1);
        };
        CTextScrap alone;
        alone.StartRanking(c.keep);
        for (const Line& line : lines)
            add(alone, line);

        std::vector<CTextScrap> pieces(static_cast<size_t>(c.pieces));
        // Made for a fixed number of pieces, each of which reports under its own index.
        SharedRankBound shared(c.keep, pieces.size());
        const size_t size = lines.size() / pieces.size();
        std::vector<std::thread> threads;
        for (size_t p = 0; p < pieces.size(); ++p) {
            // The index is captured by value, because the loop changes p while the threads run.
            // The rest is captured by reference and outlives the threads, which are joined below.
            // Each thread touches its own scrap; the bound is what they have in common.
            threads.emplace_back([&, p] {
                pieces[p].StartRanking(c.keep);
                for (size_t i = 0; i < size; ++i) {
                    // True for i = 0 as well, so a piece also shares before it holds a line, which
                    // must do no harm.
                    if (i % static_cast<size_t>(c.shareEvery) == 0)
                        shared.Share(p, pieces[p]);
                    add(pieces[p], lines[p * size + i]);
                }
            });
        }
        // The bound is read and the pieces are merged after the join, when no thread can change
        // them any more.
        for (std::thread& thread : threads)
            thread.join();
        const std::optional<LineRankKey> bound = shared.Bound();
        for (size_t p = 1; p < pieces.size(); ++p)
            pieces[0].MergeRanking(pieces[p]);
        EXPECT_EQ(pieces[0].FinishRanking(), alone.FinishRanking()) << label;
        EXPECT_EQ(pieces[0].GetLevel(), alone.GetLevel()) << label;
        EXPECT_EQ(linesOf(pieces[0]), linesOf(alone)) << label;
        // With nothing to keep there is no last kept line and so no bound. In the other cases the
        // pieces hold enough lines for one.
        EXPECT_EQ(bound.has_value(), c.keep > 0) << label;
    }

    // Three pieces of 4 lines each, 10 kept: no piece alone holds 10, together they hold 12.
    SharedRankBound shared(10, 3);
    std::vector<CTextScrap> pieces(3);
    const int64_t start = 0;
    for (size_t p = 0; p < pieces.size(); ++p) {
        pieces[p].StartRanking(10);
        for (int i = 0; i < 4; ++i)
            pieces[p].AddMatch("held", 4, 2, 1, &start, &start, rating({ 1, i }), 1, 1);
        shared.Share(p, pieces[p]);
        // The piece has 4 of the 10 lines it could keep, so it has no last key of its own. A bound
        // can come just from counting the pieces together.
        EXPECT_FALSE(pieces[p].WorstRankKey()) << p;
    }
    // The tenth best of the twelve is one of the pieces' last lines.
    ASSERT_TRUE(shared.Bound());
    // Three pieces hold the values 0, 1, 2 and 3 once each. In order, places 1 to 3 have 0, 4 to 6
    // have 1, 7 to 9 have 2 and 10 to 12 have 3, so the tenth has 3.
    EXPECT_EQ(*shared.Bound(), rankKeyOf(rating({ 1, 3 }), 4));
    // Sharing works both ways. When piece 0 shared first, just its own 4 lines were known; this
    // second call brings it the bound that the other two completed.
    shared.Share(0, pieces[0]);
    EXPECT_TRUE(pieces[0].RanksBelowAllHeld(rating({ 1, 4 }), 4));
    EXPECT_FALSE(pieces[0].RanksBelowAllHeld(rating({ 1, 3 }), 4)); // equal keys: the text decides
}

// A line whose bound (its rating with the words, commas and parentheses parts at their best)
// ranks below every line held is only counted: the ranking ends as if it had been added.
TEST_F(TextScrapTest, LinesBoundBelowAllHeldAreCountedAsAddingWouldDropThem)
{
    for (const int32_t keep : { 0, 1, 7, 40 }) {
        CTextScrap added;
        CTextScrap bounded;
        added.StartRanking(keep);
        bounded.StartRanking(keep);
        int skipped = 0;
        std::mt19937 random(static_cast<uint32_t>(keep) + 11);
        for (int i = 0; i < 300; ++i) {
            const std::string text(1 + random() % 3, static_cast<char>('a' + random() % 2));
            // Draws a number from 0 up to one less than the given count, small enough that ratings
            // often agree in several parts.
            const auto part = [&](int values) { return static_cast<int>(random() % values); };
            const MatchRating r = rating(
                { part(2), part(4), part(4), part(3), part(3), part(2) }, part(3), part(2));
            MatchRating bound = r;
            // For words, commas and parentheses the smaller number ranks first, so 0 is the best
            // they can be. The bound therefore ranks no later than the real rating, whatever those
            // parts turn out to be.
            bound.quality[3] = bound.quality[4] = bound.quality[5] = 0;
            const int64_t start = 0;
            const int matched = part(5);
            const auto length = static_cast<int64_t>(text.size());
            added.AddMatch(text.data(), length, matched, 1, &start, &start, r, 1, 1);
            // If even the bound ranks below every line held, the line would be dropped after being
            // added, so it can be skipped before its last three parts are known.
            if (bounded.RanksBelowAllHeld(bound, length)) {
                // Skipping must leave the same traces as adding: the drop is counted, and the
                // match length can still raise the level, which is compared at the end.
                bounded.AddDroppedMatch(matched);
                ++skipped;
            } else {
                bounded.AddMatch(text.data(), length, matched, 1, &start, &start, r, 1, 1);
            }
        }
        // Makes sure the shortcut is really taken. Without it the comparison would pass even if no
        // line were ever skipped.
        if (keep >= 7) {
            EXPECT_GT(skipped, 50) << keep;
        }
        EXPECT_EQ(bounded.FinishRanking(), added.FinishRanking()) << keep;
        EXPECT_EQ(bounded.GetLevel(), added.GetLevel()) << keep;
        EXPECT_EQ(linesOf(bounded), linesOf(added)) << keep;
    }
    // Without a ranking, or before it holds all it keeps, nothing is bound below.
    CTextScrap scrap;
    const MatchRating worse = rating({ 0, 100, 100 });
    EXPECT_FALSE(scrap.RanksBelowAllHeld(worse, 4));
    scrap.StartRanking(2);
    const int64_t start = 0;
    for (int held = 1; held <= 2; ++held) {
        // Asked with no line held and then with one, both fewer than the two to keep. Even a very
        // poor line would still find a place, so the answer has to be no.
        EXPECT_FALSE(scrap.RanksBelowAllHeld(worse, 4)) << held;
        scrap.AddMatch("held", 4, 2, 1, &start, &start, rating({ 1 }), 1, 1);
    }
    EXPECT_TRUE(scrap.RanksBelowAllHeld(worse, 4));
    EXPECT_FALSE(scrap.RanksBelowAllHeld(rating({ 1 }), 4)); // equal keys: the text decides
}

TEST_F(TextScrapTest, LongLinesAreCut)
{
    CTextScrap scrap;
    const std::string text(70000, 'x');
    ASSERT_EQ(scrap.AddTextLine(text.data(), 70000, 1), 1);
    // Of the 70,000 bytes, 65,000 are stored after the fixed part of the record.
    EXPECT_EQ(scrap.GetItemSize(1), kTextStringFixedSize + 65000);

    auto line = std::make_unique<TextString>();
    ASSERT_TRUE(scrap.GetLine(1, *line));
    // GetLine ends the text with a NUL, which takes the last of the 65,000 places, so one byte
    // less comes back. The header below gives the stored length of 65,000.
    EXPECT_EQ(line->textLength, 64999);
    EXPECT_EQ(line->text[64999], '\0');
    EXPECT_EQ(line->encoding, 1);

    TextString header;
    ASSERT_TRUE(scrap.GetLineHeader(1, header));
    EXPECT_EQ(header.textLength, 65000);
    // The scrap holds one line and counts from 1, so 2 and 0 are both outside and give false.
    EXPECT_FALSE(scrap.GetLineHeader(2, header));
    EXPECT_FALSE(scrap.GetLine(0, *line));
}

TEST_F(TextScrapTest, AddLineInStyleReusesAnEqualStyle)
{
    CTextScrap scrap;
    // A new scrap starts with 23 styles, numbered 0 to 22. The first one added therefore gets
    // number 23.
    ASSERT_EQ(scrap.GetStyleCount(), 23);
    // Styles 0 and 1 are equal, and the search for an equal style takes the first it finds. Asking
    // for a copy of style 1 thus gives 0 and adds nothing.
    const TextStyle plain = scrap.GetStyle(1);
    ASSERT_GT(scrap.AddLineInStyle("a", 1, plain), 0);
    EXPECT_EQ(scrap.GetStyleCount(), 23);
    TextString header;
    ASSERT_TRUE(scrap.GetLineHeader(1, header));
    EXPECT_EQ(header.style, 0); // style 0 equals style 1 and comes first

    const TextStyle fresh { 77, 2, 0, 30, { 1, 2, 3 } };
    ASSERT_GT(scrap.AddLineInStyle("b", 1, fresh), 0);
    EXPECT_EQ(scrap.GetStyleCount(), 24);
    ASSERT_TRUE(scrap.GetLineHeader(2, header));
    EXPECT_EQ(header.style, 23);

    // Adds 76 styles to the 24 there, which fills the table at 100.
    for (int n = 24; n < 100; ++n)
        ASSERT_TRUE(scrap.AddStyle(static_cast<int16_t>(100 + n), 0, 1, {}));
    // A style that is not in the full table cannot be added. The line is still stored, but with
    // style 1 in place of its own.
    ASSERT_GT(scrap.AddLineInStyle("c", 1, TextStyle { 999, 0, 0, 1, {} }), 0);
    ASSERT_TRUE(scrap.GetLineHeader(3, header));
    EXPECT_EQ(header.style, 1); // the table is full
}

TEST_F(TextScrapTest, WriteResultsHighlightsMatchesAndStopsWhenFull)
{
    CTextScrap scrap;
    // The match is given by start and length: 2 and 3 cover "cat" here, 4 and 3 the same letters
    // in "cats" below. The rating of 1 marks a common word and puts this line first.
    ASSERT_EQ(scrap.AddStyledLine("a cat\r", 6, 2, 3, 1, rating({ 1 }), 1), 1);
    ASSERT_EQ(scrap.AddStyledLine("the cats\r", 9, 4, 3, 1, rating({ 0 }), 1), 1);

    CStyleTextHandler text(1000, 100);
    EXPECT_EQ(scrap.WriteResults(&text, mSettings, 0), 2);
    EXPECT_EQ(std::string(text.GetText()), "a cat\rthe cats\r");
    const auto runs = runsOf(text);
    // The end of the first line and "the " have the same style and form one run, so the two
    // matches are runs 1 and 3 of five.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runText(text, 1), "cat");
    EXPECT_EQ(runs[1].color, gSelectionColor);
    EXPECT_EQ(runText(text, 3), "cat");

    // Without a handler nothing is written and the count is 0. The last argument limits the lines,
    // and 0 there sets no limit.
    EXPECT_EQ(scrap.WriteResults(nullptr, mSettings, 0), 0);
    CStyleTextHandler one(1000, 100);
    EXPECT_EQ(scrap.WriteResults(&one, mSettings, 1), 1);

    // Room for the first line and its 10 spare bytes, not for the second.
    CStyleTextHandler small(6 + 9 + 9, 100);
    // The handler has 24 bytes. The first line needs 6 + 10 = 16 and fits; 18 are left, one less
    // than the 9 + 10 = 19 the second needs. It is left out whole and not cut.
    EXPECT_EQ(scrap.WriteResults(&small, mSettings, 0), 1);
    EXPECT_EQ(std::string(small.GetText()), "a cat\r");

    mSettings.maxEntries = 1;
    CStyleTextHandler limited(1000, 100);
    // The limit in the settings holds too when the argument sets none.
    EXPECT_EQ(scrap.WriteResults(&limited, mSettings, 0), 1);
}

TEST_F(TextScrapTest, WriteResultsAtMostMaxReturnedEntries)
{
    CTextScrap scrap;
    // With the length -1 the text is taken up to its NUL. The three lines rank by length and then
    // by bytes, so "three" is the one the limit cuts off.
    for (const char* line : { "one\r", "two\r", "three\r" })
        ASSERT_GT(scrap.AddTextLine(line, -1, 1), 0);
    mSettings.maxEntries = 2;
    CStyleTextHandler text(1000, 100);
    EXPECT_EQ(scrap.WriteResults(&text, mSettings, 0), 2);
    EXPECT_EQ(std::string(text.GetText()), "one\rtwo\r");
}

TEST_F(TextScrapTest, KeyLengthModeKeepsTheShortestKeys)
{
    CTextScrap scrap;
    addRated(scrap, "a\r", rating({ 0 }, 6));
    addRated(scrap, "b\r", rating({ 0 }, 6));
    addRated(scrap, "c\r", rating({ 0 }, 8));
    CStyleTextHandler text(1000, 100);
    // In whole-word mode the shortest key length sets what is written: both lines of length 6
    // stay, and the one of length 8 is left out.
    EXPECT_EQ(scrap.WriteResults(&text, wholeWord(), 0), 2);
    EXPECT_EQ(std::string(text.GetText()), "a\rb\r");

    // A common word of key length 6 sorts before an entry of key length 3: the shorter key
    // starts this scrap's output afresh, and the count tells what it wrote. What the handler
    // held before (another dictionary's part) stays, in its style.
    CTextScrap shorter;
    addRated(shorter, "six\r", rating({ 1 }, 6));
    addRated(shorter, "three\r", rating({ 0 }, 3));
    CStyleTextHandler out(1000, 100);
    ASSERT_TRUE(out.AddRecord("earlier\r", -1, 4));
    // A copy taken before the scrap writes, so that the run can be compared after the scrap has
    // taken back its own first line.
    const ScrpSTElement earlier = out.GetRun(0);
    // The line "six" is written first and removed again when the key of length 3 comes, so the
    // count is 1 and not 2.
    EXPECT_EQ(shorter.WriteResults(&out, wholeWord(), 0), 1);
    EXPECT_EQ(std::string(out.GetText()), "earlier\rthree\r");
    EXPECT_EQ(out.GetRun(0).scrpFont, earlier.scrpFont);
    EXPECT_EQ(out.GetRun(0).scrpColor, earlier.scrpColor);
    // The HTML follows the same rule, and with the default settings both lines are written. The
    // empty font pair comes from a match of length 0.
    EXPECT_EQ(shorter.FormatResults(wholeWord()), "<font color=\"#aa0000\"></font>three<br>");
    EXPECT_EQ(shorter.FormatResults(mSettings),
        "<font color=\"#aa0000\"></font>six<br><font color=\"#aa0000\"></font>three<br>");
}

TEST_F(TextScrapTest, PartOfSpeechMarksWhenTheSettingIsEven)
{
    CTextScrap scrap;
    addRated(scrap, "noun\r", rating({ 0 }, 0, 0, kPosNoun));
    mSettings.format.speechPart = 2;
    CStyleTextHandler marked(1000, 100);
    // The mark is put in front while writing and is not stored in the scrap, so the same scrap
    // gives the plain text with the other setting below.
    scrap.WriteResults(&marked, mSettings, 0);
    EXPECT_EQ(std::string(marked.GetText()), "\x81\x9F noun\r");
    mSettings.format.speechPart = 1;
    CStyleTextHandler plain(1000, 100);
    scrap.WriteResults(&plain, mSettings, 0);
    EXPECT_EQ(std::string(plain.GetText()), "noun\r");
}

TEST_F(TextScrapTest, RangesAndRomajiAreWrittenPieceByPiece)
{
    const std::string line = sjis("日本 [にほん:") + "\x05NIHON] Japan land\r";
    // Gives byte offsets into the Shift-JIS line, where a kana takes two bytes; the ranges of a
    // match count bytes, not characters.
    const auto at = [&](const std::string& part) { return static_cast<int64_t>(line.find(part)); };
    const int64_t starts[] = { at("Japan"), at("land") };
    // The ends are inclusive: "Japan" has five letters, so its last one is at its start plus 4.
    const int64_t ends[] = { at("Japan") + 4, at("land") + 3 };

    mSettings.format.romaji = 2;
    CTextScrap scrap;
    ASSERT_TRUE(scrap.AddMatch(
        line.data(), static_cast<int64_t>(line.size()), 5, 2, starts, ends, {}, 1, 0x628));
    CStyleTextHandler text(1000, 100);
    ASSERT_EQ(scrap.WriteResults(&text, mSettings, 0), 1);
    // The romaji become a range in the romaji colour, their marker a blank.
    std::vector<std::string> romaji;
    std::vector<std::string> matched;
    for (int i = 0; i < text.GetRunCount(); ++i) {
        if (text.GetRun(i).scrpColor == gRomajiColor)
            romaji.push_back(runText(text, i));
        if (text.GetRun(i).scrpColor == gSelectionColor)
            matched.push_back(runText(text, i));
    }
    EXPECT_EQ(romaji, std::vector<std::string> { " NIHON" }) << yomira::test::dumpStyledText(text);
    EXPECT_EQ(matched, (std::vector<std::string> { "Japan", "land" }));
    std::string expected = line;
    // The marker is replaced by a blank and not removed, so the text keeps its length and the
    // ranges after it still fit.
    expected[static_cast<size_t>(at("\x05"))] = ' ';
    EXPECT_EQ(std::string(text.GetText()), expected);

    // With 1 the marker still becomes a blank, but the romaji get no colour of their own.
    mSettings.format.romaji = 1;
    CStyleTextHandler blank(1000, 100);
    ASSERT_EQ(scrap.WriteResults(&blank, mSettings, 0), 1);
    EXPECT_EQ(std::string(blank.GetText()), expected);
    for (int i = 0; i < blank.GetRunCount(); ++i)
        EXPECT_NE(blank.GetRun(i).scrpColor, gRomajiColor);

    // As HTML the pieces of one line run on, with one break at its end.
    mSettings.format.romaji = 0;
    EXPECT_EQ(scrap.FormatResults(mSettings),
        QString::fromUtf8("日本 [にほん:\x05NIHON] <font color=\"#aa0000\">Japan</font> "
                          "<font color=\"#aa0000\">land</font><br>"));
}

TEST(HtmlFragments, HighlightedLines)
{
    const std::string text = "a cat\tsat\r";
    // The match goes from byte 2 to byte 4, both included. The closing CR becomes a break, and the
    // tab is kept.
    EXPECT_EQ(highlightTermsHtml(text.data(), 10, 2, 4, false, false),
        "a <font color=\"#aa0000\">cat</font>\tsat<br>");
    // With both flags on, a break is put in front and the tab turns into a break as well.
    EXPECT_EQ(highlightTermsHtml(text.data(), 10, 2, 4, true, true),
        "<br>a <font color=\"#aa0000\">cat</font><br>sat");
    // An end of -1 before the start of 0 means an empty match, which leaves an empty font pair at
    // the start.
    EXPECT_EQ(highlightTermsHtml(text.data(), 10, 0, -1, false, false),
        "<font color=\"#aa0000\"></font>a cat\tsat<br>");
    // A piece followed by more text: the following bytes are neither read nor changed.
    const std::string twoPieces = "ab"
                                  "cd";
    EXPECT_EQ(highlightTermsHtml(twoPieces.data(), 2, 1, 1, false, false),
        "a<font color=\"#aa0000\">b</font><br>");
    EXPECT_EQ(twoPieces, "abcd");

    const std::string japanese = sjis("猫が好き");
    // In Shift-JIS the four characters take 8 bytes and the first one ends at byte 1.
    EXPECT_EQ(highlightTermsHtml(japanese.data(), 8, 0, 1, false, false),
        QString::fromUtf8("<font color=\"#aa0000\">猫</font>が好き<br>"));
    const std::string utf8 = "猫が好き";
    // The same text takes 12 bytes in UTF-8, where the first character ends at byte 2. The
    // encoding is passed here; the calls above leave it out and are read as Shift-JIS.
    EXPECT_EQ(highlightTermsHtml(utf8.data(), 12, 0, 2, false, false, 0x08000100),
        QString::fromUtf8("<font color=\"#aa0000\">猫</font>が好き<br>"));
}

TEST(HtmlFragments, HeaderLines)
{
    char out[64];
    // The name and a blank take 6 characters, "(2 entries)" takes 11 and the two CRs make 19. The
    // closing NUL is not counted.
    EXPECT_EQ(formatHeaderLine(2, "edict", out, sizeof out), 19);
    EXPECT_STREQ(out, "EDICT (2 entries)\r\r");
    formatHeaderLine(1, "kanjidic", out, sizeof out);
    EXPECT_STREQ(out, "KANJIDIC (1 entry)\r\r");
    // With no entries the count is left out and the name keeps its small letters.
    formatHeaderLine(0, "edict", out, sizeof out);
    EXPECT_STREQ(out, "edict\r\r");
    // The output's capacity bounds what is written.
    char small[8];
    // Eight bytes hold seven characters and the NUL. The result is the length written, not the
    // length the full line would need.
    EXPECT_EQ(formatHeaderLine(123456, "enamdict", small, sizeof small), 7);
    EXPECT_STREQ(small, "ENAMDIC");
    // A capacity of 0 leaves no room for the NUL either, so 0 is returned.
    EXPECT_EQ(formatHeaderLine(1, "x", small, 0), 0);

    // The file endings are taken off before the name is written in capitals: ".gz" here, and
    // ".dict.dz" below. There the flag also puts a rule in front, and the extra HTML follows the
    // heading.
    EXPECT_EQ(resultHeaderHtml(QStringLiteral("edict.gz"), QString(), false, 2),
        "<h5><b><font color=\"#000099\">EDICT (2 entries)\r\r</font></b></h5>");
    EXPECT_EQ(resultHeaderHtml(QStringLiteral("freedict-jpn-eng.dict.dz"),
                  QStringLiteral("<p>more</p>"), true, 1),
        "<hr><h5><b><font color=\"#000099\">FREEDICT-JPN-ENG (1 entry)\r\r</font></b></h5>"
        "<p>more</p>");
}

TEST(HtmlFragments, PageHeadAndTranscription)
{
    CUniBuffer buffer(4096);
    const int64_t length = htmlHeadWithTitle(buffer, QStringLiteral("猫"));
    const QString head
        = QString(reinterpret_cast<const QChar*>(buffer.GetUniChars()), buffer.GetCharCount());
    EXPECT_EQ(head,
        QStringLiteral("<head><meta http-equiv=content-type content=text/html;charset=utf-16>"
                       "<title>猫</title></head>"));
    // The returned length is that of the whole buffer, which the next check relies on.
    EXPECT_EQ(length, buffer.GetLength());

    // There is nothing to transcribe in "cat": the answer is false and the page head already in
    // the buffer stays as it was.
    EXPECT_FALSE(transcriptionHtml(QStringLiteral("cat"), buffer));
    EXPECT_EQ(buffer.GetLength(), length);
}
