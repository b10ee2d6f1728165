/*
 * Numbers the components that kanji are built from, fills a record for each and works out which
 * kanji list which. Builder first lays down a record for each radical form; addElement then claims
 * one of these or appends a new record, and padTo brings the table to its fixed size. addParts
 * must run before listOf, which uses the parts to shorten long lists, and usage is counted last,
 * from the finished lists. Component numbers start at 1 and vector positions at 0, so component c
 * is at position c - 1.
 */
#include "ComponentBuilder.h"

#include "KanjidicSource.h"
#include "RadicalStandIns.h"
#include "kanji/KanjiTables.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace {

// The radical's forms: radComponent[r - 1] .. radComponent[r] - 1; the last radical has one.
int formCount(int radical)
{
    return radical < kClassicalRadicals ? radComponent[radical] - radComponent[radical - 1] : 1;
}

// radComponent holds component numbers, which start at 1; the result is a position in mPatterns,
// one less.
int firstFormPosition(int radical)
{
    return radComponent[radical - 1] - 1;
}

// Collects the records in mPatterns, mPictures, mFallbacks and mCharacters, which run parallel:
// position p in each describes component p + 1. The kanjidic and the KanjiVG parts are held by
// reference and must outlive the builder.
class Builder {
public:
    Builder(const KanjidicSource& kanjidic,
        const std::array<UnicodeRadical, kClassicalRadicals>& radicals, const KanjiVgParts& kanjiVg)
        : mKanjidic(kanjidic)
        , mKanjiVg(kanjiVg)
    {
        for (int radical = 1; radical <= kClassicalRadicals; ++radical) {
            const UnicodeRadical& unicode = radicals[radical - 1];
            mRadicalOfIdeograph[unicode.ideograph] = radical;
            for (int form = 0; form < formCount(radical); ++form) {
                PatternRecord record {};
                record.ownKanji = static_cast<int16_t>(std::max(firstOfRadical[radical - 1], 0));
                record.radical = static_cast<int16_t>(radical);
                // All forms of a radical share the position of its first form as their group,
                // while an appended element or a padding record gets its own position.
                record.group = static_cast<int16_t>(firstFormPosition(radical));
                record.strokes = static_cast<uint8_t>(unicode.strokes);
                add(record,
                    form == 0 ? std::vector<char32_t> { unicode.ideograph }
                              : std::vector<char32_t> {});
                // Replaces what add took from the characters, which is 0 for the later forms. The
                // radical data may name fewer forms than radComponent counts; the rest show the
                // ideograph.
                mPictures.back() = form < static_cast<int>(unicode.forms.size())
                    ? unicode.forms[static_cast<size_t>(form)]
                    : unicode.ideograph;
                mFallbacks.back() = unicode.ideograph;
            }
        }
        mTaken.assign(mPatterns.size(), false);
    }

    // The element's component number.
    int addElement(const RadkElement& element)
    {
        const RadicalStandIn* standIn = radicalStandIn(element.character);
        std::vector<char32_t> characters { element.character };
        int radical = 0;
        int form = 0;
        if (standIn) {
            characters.assign(standIn->characters.begin(), standIn->characters.end());
            radical = standIn->radical;
            form = standIn->form;
        } else if (const auto found = mRadicalOfIdeograph.find(element.character);
                   found != mRadicalOfIdeograph.end()) {
            radical = found->second;
        }
        // The first element to claim a form gets it. A later one for the same form, or a form
        // number the radical does not have, falls through to a record of its own at the end of the
        // table.
        if (radical && form < formCount(radical) && !mTaken[firstFormPosition(radical) + form]) {
            const int position = firstFormPosition(radical) + form;
            mTaken[position] = true;
            mPatterns[position].strokes = static_cast<uint8_t>(element.strokes);
            mCharacters[position] = characters;
            // A plain radical keeps the picture chosen in the constructor. The fallback stays the
            // radical's ideograph in both cases.
            if (standIn)
                mPictures[position] = characters.front();
            return position + 1;
        }
        PatternRecord record {};
        record.ownKanji = static_cast<int16_t>(std::max(mKanjidic.kanjiOf(characters.front()), 0));
        // Read before add appends the record, so this is the position the record is about to take.
        record.group = static_cast<int16_t>(mPatterns.size());
        record.strokes = static_cast<uint8_t>(element.strokes);
        return add(record, characters) + 1;
    }

    // Returns false and adds nothing when there are already too many records, so the caller can
    // still report the true number. Padding has no strokes, which sorts it last in order(), and no
    // characters, which keeps it out of addParts.
    bool padTo(size_t count)
    {
        if (mPatterns.size() > count)
            return false;
        while (mPatterns.size() < count) {
            PatternRecord padding {};
            padding.group = static_cast<int16_t>(mPatterns.size());
            add(padding, {});
        }
        return true;
    }

    // The parts of every component whose character KanjiVG draws as two or more components (a
    // single one is only a variant, or leaves strokes that are no component).
    void addParts()
    {
        // emplace keeps the first entry, so a character that several components own leads to the
        // lowest component number.
        std::map<char32_t, int> componentOf;
        for (size_t i = 0; i < mCharacters.size(); ++i) {
            for (const char32_t character : mCharacters[i])
                componentOf.emplace(character, static_cast<int>(i) + 1);
        }
        for (size_t i = 0; i < mPatterns.size(); ++i) {
            if (mCharacters[i].empty())
                continue;
            std::vector<int16_t> parts;
            for (const KanjiVgElement& element : mKanjiVg.elementsOf(mCharacters[i].front())) {
                // The element as drawn is tried before its original character. A match with the
                // component itself is left out, but two elements that lead to the same other
                // component count as two parts.
                auto found = componentOf.find(element.element);
                if (found == componentOf.end())
                    found = componentOf.find(element.original);
                if (found != componentOf.end() && found->second != static_cast<int>(i) + 1)
                    parts.push_back(static_cast<int16_t>(found->second));
            }
            if (parts.size() >= 2) {
                parts.resize(std::min<size_t>(parts.size(), kPartsPerPattern));
                std::copy(parts.begin(), parts.end(), mPatterns[i].parts.begin());
            }
        }
    }

    // Whether the component is a part of another one in the list.
    bool isPartOfAnother(int component, const std::vector<int>& list) const
    {
        // Unused part slots hold 0 and component numbers start at 1, so an empty slot matches
        // nothing.
        return std::any_of(list.begin(), list.end(), [&](int other) {
            const auto& parts = mPatterns[other - 1].parts;
            return other != component
                && std::find(parts.begin(), parts.end(), component) != parts.end();
        });
    }

    // The kanji's list: its radical's component first, then the elements in radkfile order;
    // past eight, the components that are parts of another listed one go first, then the last.
    KanjiComponents listOf(int32_t kanji, std::vector<int> components) const
    {
        const int radical = kRadical[kanji];
        if (radical >= 1 && radical <= kClassicalRadicals) {
            // Any form of the radical will do. If component 5 belongs to the radical, 300, 5, 310
            // becomes 5, 300, 310; if none does, the radical's first form is put in front and the
            // list grows by one. Appended records have radical 0 and are not matched here.
            const auto own = std::find_if(components.begin(), components.end(),
                [&](int c) { return mPatterns[c - 1].radical == radical; });
            const int first = own == components.end() ? radComponent[radical - 1] : *own;
            if (own != components.end())
                components.erase(own);
            components.insert(components.begin(), first);
        }
        // Walks from the end down to index 1, so the radical at index 0 stays. With ten components
        // of which those at 9 and 4 are parts of others, both go and the loop ends at eight.
        // Erasing moves only entries already looked at, so none is skipped.
        for (size_t i = components.size(); components.size() > kComponentsPerKanji && i-- > 1;) {
            if (isPartOfAnother(components[i], components))
                components.erase(components.begin() + static_cast<std::ptrdiff_t>(i));
        }
        components.resize(std::min<size_t>(components.size(), kComponentsPerKanji));
        KanjiComponents list {};
        list.count = static_cast<int8_t>(components.size());
        std::copy(components.begin(), components.end(), list.components.begin());
        return list;
    }

    // Every record by stroke count, in component order within a count; padding last.
    std::vector<int16_t> order() const
    {
        std::vector<int16_t> numbers(mPatterns.size());
        std::iota(numbers.begin(), numbers.end(), int16_t { 1 });
        std::stable_sort(numbers.begin(), numbers.end(), [&](int16_t a, int16_t b) {
            // Records without strokes count as 0x100, above the 255 a stroke count can reach in a
            // byte.
            const int left = mPatterns[a - 1].strokes ? mPatterns[a - 1].strokes : 0x100;
            const int right = mPatterns[b - 1].strokes ? mPatterns[b - 1].strokes : 0x100;
            return left < right;
        });
        return numbers;
    }

    std::vector<PatternRecord>& patterns() { return mPatterns; }
    const std::vector<char32_t>& pictures() const { return mPictures; }
    const std::vector<char32_t>& pictureFallbacks() const { return mFallbacks; }

private:
    // Appends to all four parallel vectors at once and returns the position, not the component
    // number.
    size_t add(const PatternRecord& record, std::vector<char32_t> characters)
    {
        mPatterns.push_back(record);
        mPictures.push_back(characters.empty() ? 0 : characters.front());
        mFallbacks.push_back(mPictures.back());
        mCharacters.push_back(std::move(characters));
        return mPatterns.size() - 1;
    }

    const KanjidicSource& mKanjidic;
    const KanjiVgParts& mKanjiVg;
    std::map<char32_t, int> mRadicalOfIdeograph;
    std::vector<PatternRecord> mPatterns;
    std::vector<std::vector<char32_t>> mCharacters; // a component's own characters
    std::vector<char32_t> mPictures; // what each component's picture shows
    std::vector<char32_t> mFallbacks; // what it shows when no font has that
    std::vector<bool> mTaken; // radical forms that an element took
};

} // namespace

std::optional<ComponentTables> buildComponentTables(const KanjidicSource& kanjidic,
    const std::array<UnicodeRadical, kClassicalRadicals>& radicals,
    const std::vector<RadkElement>& elements, const KanjiVgParts& kanjiVg, std::string& error)
{
    Builder builder(kanjidic, radicals, kanjiVg);
    const int32_t kanjiCount = kanjidic.kanjiCount();
    std::vector<std::vector<int>> components(static_cast<size_t>(kanjiCount));
    for (const RadkElement& element : elements) {
        const int component = builder.addElement(element);
        for (const char32_t character : element.kanji) {
            const int32_t kanji = kanjidic.kanjiOf(character);
            // The index is clamped only to form the reference; the test below keeps a character
            // without a kanji number from adding anything to kanji 0.
            auto& list = components[static_cast<size_t>(std::max(kanji, 0))];
            if (kanji >= 0 && std::find(list.begin(), list.end(), component) == list.end())
                list.push_back(component);
        }
    }
    if (!builder.padTo(kLabeledPatternCount)) {
        error = "the radkfile gives " + std::to_string(builder.patterns().size())
            + " components, more than the " + std::to_string(kLabeledPatternCount)
            + " the table holds";
        return std::nullopt;
    }
    builder.addParts();

    ComponentTables tables;
    for (int32_t k = 0; k < kanjiCount; ++k)
        tables.kanjiLists.push_back(builder.listOf(k, components[static_cast<size_t>(k)]));
    // Counts after listOf has shortened the lists, so a component dropped from a kanji does not
    // count there. It must come before the records are copied into the tables.
    for (const KanjiComponents& list : tables.kanjiLists) {
        for (int slot = 0; slot < list.count; ++slot)
            ++builder.patterns()[list.components[slot] - 1].usage;
    }
    tables.patterns = builder.patterns();
    tables.order = builder.order();
    tables.pictures = builder.pictures();
    tables.pictureFallbacks = builder.pictureFallbacks();
    return tables;
}
