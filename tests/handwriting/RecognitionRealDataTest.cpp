// The recogniser on the build's handwriting data: the kanji's own strokes replayed without
// noise, and the noisy evaluation set of every 13th kanji.

#include "HandwritingTestSupport.h"

#include "HandwritingEvaluation.h"

#include "handwriting/PadReplay.h"
#include "handwriting/Recognition.h"
#include "kanji/KanjiTables.h"
#include "util/files/FileManagerUtils.h"

#include <memory>
#include <set>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Top-1 on the noisy evaluation set as last measured (83.4 before drawings were fitted to the
// frame, dots kept and stroke-count variants read; 90.9 before the look-alike pass), in
// percent; a drop of more than two points fails.
constexpr double kMeasuredTop1 = 97.8;

class RecognitionRealData : public RealHandwritingSuite {
protected:
    void SetUp() override
    {
        RealHandwritingSuite::SetUp();
        if (!IsSkipped()) {
            ASSERT_GT(gHandwritingDB.kanjiCount(), 6000);
        }
    }
};

TEST_F(RecognitionRealData, EveryKanjiRedrawnWithoutNoiseIsAmongTheCandidatesAtDistanceZero)
{
    // Different kanji whose compact records are equal: each finds the other at distance 0.
    const std::set<std::string> twins {};
    std::set<std::string> found;
    const std::vector<SetKanji> set = setOfKanji(kanjiOfSet(kEvaluationOffset));
    ASSERT_EQ(set.size(), 489u);
    for (const SetKanji& kanji : set) {
        StrokeContext drawing;
        replayStrokesOnPad(drawing, kanji.strokes, kDataPadWidth, kDataPadHeight);
        std::array<int32_t, kMaxCandidates> out {};
        recognizeHandwriting(drawing, kDataPadWidth, kDataPadHeight, out.data(), kMaxCandidates);
        ASSERT_GT(gCandidateList.count, 0) << kanji.kanji;
        EXPECT_EQ(gCandidateList.entries[0].distance, 0) << kanji.kanji;
        std::u16string atZero;
        for (int k = 0; k < gCandidateList.count; ++k) {
            const Candidate& candidate = gCandidateList.entries[static_cast<size_t>(k)];
            if (candidate.distance == 0)
                atZero += static_cast<char16_t>(candidate.character);
        }
        EXPECT_NE(atZero.find(kanji.character), std::u16string::npos)
            << "kanji " << kanji.kanji << " is not among the distance-0 candidates";
        if (atZero.size() > 1) {
            std::sort(atZero.begin(), atZero.end());
            found.insert(QString::fromStdU16String(atZero).toStdString());
        }
    }
    EXPECT_EQ(found, twins);
}

TEST_F(RecognitionRealData, NoisyDrawingsKeepTheirTopOneFigure)
{
    const EvaluationCounts counts = evaluateDrawings(setOfKanji(kanjiOfSet(kEvaluationOffset)));
    EXPECT_EQ(counts.drawings, 489 * kDrawingsPerKanji);
    RecordProperty("top1", std::to_string(counts.percent(counts.top1)));
    EXPECT_GE(counts.percent(counts.top1), kMeasuredTop1 - 2.0);
}

} // namespace
