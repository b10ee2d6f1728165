#pragma once

// A translation that takes its time as a real one does: the real interlinear layout over
// glosses busy about a millisecond per look-up, as a search in edict's reverse file is; only
// 勉強 has an entry. Each look-up is noted in where, when given.
//
//   TextTranslation translation(view, text, place, slowTranslation(&lookUps));

#include <chrono>
#include <optional>

#include <QString>

#include "dictset/InterlinearLayout.h"
#include "support/PoolThreadRecord.h"

namespace yomira::test {

inline auto slowTranslation(const PoolThreadRecord* where = nullptr)
{
    using namespace Qt::StringLiterals;
    return [where](const QString& text, int frameWidth, const LayoutProgress& progressed) {
        const WordTranslator glosses
            = [where](const QString& words, int* fit) -> std::optional<QString> {
            if (where)
                where->note();
            // Busy, as a search is, not asleep.
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(1000);
            while (std::chrono::steady_clock::now() < until) { }
            if (!words.startsWith(u"勉強"_s))
                return std::nullopt;
            *fit = 2;
            return u"勉強\tべんきょう\tstudy"_s;
        };
        return layOutInterlinear(text, frameWidth, glosses, progressed);
    };
}

} // namespace yomira::test
