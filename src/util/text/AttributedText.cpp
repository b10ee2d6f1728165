#include "util/text/AttributedText.h"

#include <algorithm>

AttributedText::AttributedText(const QString& text, const TextAttributes& attributes)
{
    append(text, attributes);
}

void AttributedText::append(const QString& text, const TextAttributes& attributes)
{
    append(QStringView(text), attributes);
}

void AttributedText::append(QStringView text, const TextAttributes& attributes)
{
    if (text.isEmpty())
        return;
    if (!mRuns.isEmpty() && mRuns.last().attributes == attributes)
        mRuns.last().length += text.size();
    else
        mRuns.append(Run { mText.size(), text.size(), attributes });
    mText += text;
}

void AttributedText::append(const AttributedText& other)
{
    // An empty text takes the other's text and runs as they are (shared, not copied).
    if (mRuns.isEmpty()) {
        *this = other;
        return;
    }
    // A copy (shared, so cheap) lets a text append itself without its runs growing under the
    // loop; each run's characters are appended from a view of its text, not a string of their
    // own.
    const AttributedText source = other;
    const QStringView characters(source.mText);
    for (const Run& run : source.mRuns)
        append(characters.sliced(run.start, run.length), run.attributes);
}

AttributedText AttributedText::mid(qsizetype position, qsizetype length) const
{
    const auto [begin, end] = partBounds(position, length);
    AttributedText part;
    const QStringView characters(mText);
    for (const Run& run : mRuns) {
        const qsizetype from = std::max(run.start, begin);
        const qsizetype to = std::min(run.start + run.length, end);
        if (from < to)
            part.append(characters.sliced(from, to - from), run.attributes);
    }
    return part;
}

void AttributedText::editAttributes(
    qsizetype position, qsizetype length, const std::function<void(TextAttributes&)>& edit)
{
    const auto [begin, end] = partBounds(position, length);
    if (begin >= end)
        return;
    const qsizetype first = splitRunAt(begin);
    const qsizetype last = splitRunAt(end);
    for (qsizetype k = first; k < last; ++k)
        edit(mRuns[k].attributes);
    // Equal neighbours join, from the run after the part down to the one before it.
    for (qsizetype k = std::min(last, mRuns.size() - 1); k > std::max<qsizetype>(first - 1, 0); --k)
        joinWithPrevious(k);
}

void AttributedText::replace(qsizetype position, qsizetype length, const AttributedText& with)
{
    const auto [begin, end] = partBounds(position, length);
    // A copy (shared, so cheap) lets a text replace a part of itself by itself.
    const AttributedText source = with;
    const qsizetype first = splitRunAt(begin);
    const qsizetype last = splitRunAt(end);
    mRuns.remove(first, last - first);
    const qsizetype shift = source.length() - (end - begin);
    for (qsizetype k = first; k < mRuns.size(); ++k)
        mRuns[k].start += shift;
    mRuns.insert(first, source.mRuns.size(), Run {});
    for (qsizetype k = 0; k < source.mRuns.size(); ++k) {
        mRuns[first + k] = source.mRuns[k];
        mRuns[first + k].start += begin;
    }
    mText.replace(begin, end - begin, source.mText);
    joinWithPrevious(first + source.mRuns.size());
    joinWithPrevious(first);
}

void AttributedText::joinWithPrevious(qsizetype index)
{
    if (index <= 0 || index >= mRuns.size() || mRuns[index].attributes != mRuns[index - 1].attributes)
        return;
    mRuns[index - 1].length += mRuns[index].length;
    mRuns.removeAt(index);
}

std::pair<qsizetype, qsizetype> AttributedText::partBounds(
    qsizetype position, qsizetype length) const
{
    const qsizetype begin = std::clamp<qsizetype>(position, 0, mText.size());
    const qsizetype end
        = length < 0 || length > mText.size() - begin ? mText.size() : begin + length;
    return { begin, end };
}

qsizetype AttributedText::splitRunAt(qsizetype position)
{
    if (position >= mText.size())
        return mRuns.size();
    const auto after = std::upper_bound(mRuns.cbegin(), mRuns.cend(), position,
        [](qsizetype value, const Run& run) { return value < run.start; });
    const qsizetype holder = std::prev(after) - mRuns.cbegin();
    Run& run = mRuns[holder];
    if (run.start == position)
        return holder;
    Run tail { position, run.start + run.length - position, run.attributes };
    run.length = position - run.start;
    mRuns.insert(holder + 1, std::move(tail));
    return holder + 1;
}

TextAttributes AttributedText::attributesAt(qsizetype position) const
{
    if (position < 0 || position >= mText.size())
        return {};
    // The last run that starts at or before the position holds it, the runs having no gaps.
    const auto after = std::upper_bound(mRuns.cbegin(), mRuns.cend(), position,
        [](qsizetype value, const Run& run) { return value < run.start; });
    return std::prev(after)->attributes;
}
