/*
 * Decides which kanji hold a selection of components and which components remain to choose from.
 * filterKanjiByComponents asks kanjiMatchesComponents about each kanji in the list; that leaves
 * ordinary components to kanjiContainsComponents, settles the stroke-count labels itself and marks
 * the kanji's components in flags shared by the whole list. Component indices count from 0,
 * whereas the slots and parts of the records hold numbers counted from 1, with 0 for none, hence
 * the many steps of one between them. The global gFuzzyMatch is read at each direct comparison, so
 * changing it affects the next query.
 */
#include "kanji/ComponentMatcher.h"

#include <algorithm>

#include "kanji/KanjiTables.h"

int16_t gFuzzyMatch = 1;

namespace {

// Parts of all components of a kanji, with one entry for each component taken directly.
constexpr size_t kMaxExpansion = kComponentsPerKanji * kPartsPerPattern;
using SlotsTaken = std::array<bool, kComponentsPerKanji>;

// An empty slot's number 0 becomes index -1 at the callers and gives null here, as does an index
// past the count or the list.
const PatternRecord* patternAt(int64_t index)
{
    return index >= 0 && index < patternCount && static_cast<size_t>(index) < patternList.size()
        ? &patternList[static_cast<size_t>(index)]
        : nullptr;
}

bool isLabel(const PatternRecord& record)
{
    return (record.flags & kStrokeLabelFlag) != 0;
}

// The selected component's record; null for an index past the components, which is ignored.
const PatternRecord* selected(int32_t component)
{
    return patternAt(component);
}

bool hasKanjiRecord(int64_t kanji)
{
    return isValidKanjiIndex(kanji) && static_cast<size_t>(kanji) < descriptorList.size();
}

int slotCount(const KanjiComponents& record)
{
    // The stored count bounds loops over a fixed array, so it is held within the array's size.
    return std::clamp<int>(record.count, 0, kComponentsPerKanji);
}

bool matchesDirectly(int32_t component, int16_t slotNumber)
{
    const int32_t slot = slotNumber - 1;
    if (slot == component)
        return true;
    const PatternRecord* own = patternAt(component);
    const PatternRecord* other = patternAt(slot);
    // Two different components match only when both have records and share a group.
    return gFuzzyMatch && own && other && own->group == other->group;
}

// Settles the unsettled components on the parts of the slots the direct pass left.
bool foundInExpansion(
    const KanjiComponents& record, const SlotsTaken& taken, std::span<const int32_t> unsettled)
{
    std::array<int16_t, kMaxExpansion> expansion {};
    size_t size = 0;
    const int count = slotCount(record);
    for (int i = 0; i < count; ++i) {
        const PatternRecord* component = patternAt(record.components[static_cast<size_t>(i)] - 1);
        if (taken[static_cast<size_t>(i)] || !component) {
            // A taken or unknown component leaves a 0, which no selected component equals, since
            // the comparison is with index + 1. It still counts towards the size tested below.
            expansion[size++] = 0;
            continue;
        }
        const size_t before = size;
        for (const int16_t part : component->parts) {
            if (part > 0)
                expansion[size++] = part;
        }
        // A component without parts stands for itself, so each slot adds at least one entry.
        if (size == before)
            expansion[size++] = record.components[static_cast<size_t>(i)];
    }
    // The size exceeds the slot count only if some free component split into two or more parts.
    // With three slots, one taken, one of two parts and one without parts, it is 1 + 2 + 1 = 4,
    // and the search goes on.
    if (size <= static_cast<size_t>(count))
        return false;
    std::array<bool, kMaxExpansion> used {};
    for (const int32_t component : unsettled) {
        bool found = false;
        for (size_t e = 0; e < size && !found; ++e) {
            // Each entry settles one selected component, so a component selected twice needs two
            // entries. The number must be equal here; groups play no part.
            if (!used[e] && expansion[e] == component + 1)
                used[e] = found = true;
        }
        if (!found)
            return false;
    }
    return true;
}

} // namespace

KanjiComponents kanjiComponentRecord(int64_t kanji)
{
    return hasKanjiRecord(kanji) ? descriptorList[static_cast<size_t>(kanji)] : KanjiComponents {};
}

bool kanjiContainsComponents(int64_t kanji, std::span<const int32_t> components)
{
    if (!hasKanjiRecord(kanji))
        return false;
    const KanjiComponents record = kanjiComponentRecord(kanji);
    const int count = slotCount(record);
    SlotsTaken taken {};
    std::array<int32_t, kMaxPatterns> unsettled {};
    size_t unsettledCount = 0;
    for (const int32_t component : components) {
        const PatternRecord* own = selected(component);
        if (!own || isLabel(*own))
            continue;
        bool settled = false;
        for (int i = 0; i < count && !settled; ++i) {
            const auto slot = static_cast<size_t>(i);
            // The first free slot that matches is taken, whether by the same index or by group. A
            // taken slot serves no second component, nor is it split later.
            if (!taken[slot] && matchesDirectly(component, record.components[slot]))
                taken[slot] = settled = true;
        }
        if (!settled && unsettledCount < unsettled.size())
            unsettled[unsettledCount++] = component;
    }
    // With nothing unsettled the answer is yes, so a selection of labels alone passes here.
    return unsettledCount == 0
        || foundInExpansion(record, taken, std::span(unsettled).first(unsettledCount));
}

bool kanjiMatchesComponents(
    int64_t kanji, std::span<const int32_t> components, ComponentFlags& flags)
{
    if (!hasKanjiRecord(kanji))
        return false;
    const bool anyComponent
        = std::any_of(components.begin(), components.end(), [](int32_t component) {
              const PatternRecord* own = selected(component);
              return own && !isLabel(*own);
          });
    if (anyComponent && !kanjiContainsComponents(kanji, components))
        return false;
    const KanjiComponents record = kanjiComponentRecord(kanji);
    const int count = slotCount(record);
    // Labels keep their own record of slots, apart from the one for ordinary components: a slot
    // that matched a selected component can still serve a label, but two labels need two slots.
    SlotsTaken byLabel {};
    for (const int32_t component : components) {
        const PatternRecord* label = selected(component);
        if (!label || !isLabel(*label))
            continue;
        bool found = false;
        for (int i = 0; i < count && !found; ++i) {
            const auto slot = static_cast<size_t>(i);
            const PatternRecord* own = patternAt(record.components[slot] - 1);
            if (!byLabel[slot] && own && own->strokes == label->strokes)
                byLabel[slot] = found = true;
        }
        if (!found)
            return false;
    }
    // Reached only when the whole selection matched, so a rejected kanji leaves the flags as they
    // were. Flags are only ever set, which gathers the components of all kept kanji.
    for (int i = 0; i < count; ++i) {
        const int index = record.components[static_cast<size_t>(i)] - 1;
        if (!byLabel[static_cast<size_t>(i)] && index >= 0 && index < kMatchFlagCount)
            flags[static_cast<size_t>(index)] = 1;
    }
    return true;
}

int32_t filterKanjiByComponents(std::span<int32_t> kanjiList, std::span<const int32_t> components,
    std::span<int16_t> found, int32_t* foundCount)
{
    ComponentFlags flags {};
    // The predicate also fills the flags; remove_if calls it exactly once for each kanji.
    const auto kept = std::remove_if(kanjiList.begin(), kanjiList.end(),
        [&](int32_t kanji) { return !kanjiMatchesComponents(kanji, components, flags); });
    // The places behind the kept kanji become -1: if 40 fails in {12, 40, 7}, the list ends as
    // {12, 7, -1} and 2 is returned.
    std::fill(kept, kanjiList.end(), -1);
    size_t listed = 0;
    const size_t ordered
        = std::min(static_cast<size_t>(std::max(patternCount, 0)), patternsByStrokes.size());
    // Walking the ordered table, not the flags, gives the result its order. A full output span
    // ends the walk, so the count tells how many were written.
    for (size_t p = 0; p < ordered && listed < found.size(); ++p) {
        const int16_t index = patternsByStrokes[p];
        if (index >= 0 && index < kMatchFlagCount && flags[static_cast<size_t>(index)])
            found[listed++] = index;
    }
    if (foundCount)
        *foundCount = static_cast<int32_t>(listed);
    return static_cast<int32_t>(kept - kanjiList.begin());
}

bool kanjiHasAnyComponent(int64_t kanji, std::span<const int32_t> components)
{
    if (!hasKanjiRecord(kanji) || components.empty())
        return false;
    const KanjiComponents record = kanjiComponentRecord(kanji);
    // Compares plain indices: neither groups nor stroke-count labels widen the match, and parts
    // are followed one level down.
    const auto isSelected = [components](int32_t index) {
        return std::find(components.begin(), components.end(), index) != components.end();
    };
    for (int i = 0; i < slotCount(record); ++i) {
        const int16_t number = record.components[static_cast<size_t>(i)];
        if (isSelected(number - 1))
            return true;
        if (const PatternRecord* own = patternAt(number - 1)) {
            for (const int16_t part : own->parts) {
                if (part > 0 && isSelected(part - 1))
                    return true;
            }
        }
    }
    return false;
}
