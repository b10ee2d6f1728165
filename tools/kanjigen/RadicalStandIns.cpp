#include "RadicalStandIns.h"

#include <algorithm>
#include <array>

namespace {

// Turns a string literal into a span without copying. The literal has static storage, so the span
// in a table entry never dangles. In UTF-32 each code point takes one unit, so 𠆢 counts as one
// character although it lies outside the basic plane.
template <size_t N> constexpr std::span<const char32_t> forms(const char32_t (&characters)[N])
{
    // N counts the terminating zero, which must not appear as a form: U"⺌⺍" has N = 3 and gives a
    // span of 2.
    return { characters, N - 1 };
}

// A radical form takes form 0 when the radical's own character is no radkfile element, so that
// the kanji's lists hold the radical's first component.
constexpr std::array kStandIns = {
    RadicalStandIn { U'｜', 2, 0, forms(U"丨") },
    RadicalStandIn { U'ノ', 4, 0, forms(U"丿") },
    RadicalStandIn { U'化', 9, 1, forms(U"亻") },
    RadicalStandIn { U'个', 9, 2, forms(U"𠆢") },
    RadicalStandIn { U'ハ', 12, 0, forms(U"八") },
    RadicalStandIn { U'刈', 18, 1, forms(U"刂") },
    RadicalStandIn { U'尚', 42, 1, forms(U"⺌⺍") },
    RadicalStandIn { U'川', 47, 1, forms(U"川") },
    RadicalStandIn { U'ヨ', 58, 0, forms(U"彐⺕") },
    RadicalStandIn { U'彑', 58, 1, forms(U"彑") },
    RadicalStandIn { U'忙', 61, 1, forms(U"忄") },
    RadicalStandIn { U'戸', 63, 0, forms(U"戸") },
    RadicalStandIn { U'扎', 64, 1, forms(U"扌") },
    RadicalStandIn { U'攵', 66, 0, forms(U"攵") },
    RadicalStandIn { U'母', 80, 1, forms(U"母") },
    RadicalStandIn { U'汁', 85, 1, forms(U"氵") },
    RadicalStandIn { U'王', 96, 0, forms(U"王") },
    RadicalStandIn { U'疔', 104, 0, forms(U"疒") },
    RadicalStandIn { U'禹', 114, 0, forms(U"禸") },
    RadicalStandIn { U'買', 122, 0, forms(U"罒") },
    RadicalStandIn { U'老', 125, 0, forms(U"耂") },
    RadicalStandIn { U'艾', 140, 0, forms(U"艹") },
    RadicalStandIn { U'初', 145, 1, forms(U"衤") },
    RadicalStandIn { U'西', 146, 0, forms(U"西覀") },
    RadicalStandIn { U'込', 162, 0, forms(U"⻌辶") },
    RadicalStandIn { U'邦', 163, 0, forms(U"⻏") },
    RadicalStandIn { U'阡', 170, 0, forms(U"⻖") },
    RadicalStandIn { U'青', 174, 0, forms(U"青") },
    RadicalStandIn { U'麦', 199, 0, forms(U"麦") },
    RadicalStandIn { U'黄', 201, 0, forms(U"黄") },
    RadicalStandIn { U'黒', 203, 0, forms(U"黒") },
    RadicalStandIn { U'歯', 211, 0, forms(U"歯") },
    RadicalStandIn { U'竜', 212, 0, forms(U"竜") },
    RadicalStandIn { U'亀', 213, 0, forms(U"亀") },
    // The radical's single form is taken by its own character.
    RadicalStandIn { U'犯', 0, 0, forms(U"⺨犭") },
    RadicalStandIn { U'杰', 0, 0, forms(U"灬") },
    RadicalStandIn { U'礼', 0, 0, forms(U"礻") },
    // Parts that are no radical, shown by a kanji that holds them.
    RadicalStandIn { U'并', 0, 0, forms(U"丷") },
    RadicalStandIn { U'乞', 0, 0, forms(U"𠂉") },
    RadicalStandIn { U'滴', 0, 0, forms(U"啇") },
};

} // namespace

const RadicalStandIn* radicalStandIn(char32_t element)
{
    const auto found = std::find_if(kStandIns.begin(), kStandIns.end(),
        [element](const RadicalStandIn& entry) { return entry.standIn == element; });
    return found == kStandIns.end() ? nullptr : &*found;
}
