/*
 * Turns an article into HTML by recursive descent: Render resets the per-article state, Expand
 * copies plain text and calls itself for the content of a tag, and ApplyTag then wraps the
 * finished content. Because content is rendered before its tag, hw, ps and ct can work by setting
 * fields that an enclosing or later s reads for its heading. Two negative results travel up the
 * recursion: -1 makes the caller drop its tag and render the content again at its own level, while
 * kOutOfBudget ends everything and keeps the text. All this state belongs to one rendering, so
 * calls on one object must not overlap.
 */
#include "formats/cdic/BraceTagRenderer.h"
#include "formats/cdic/LinkTargets.h"

#include <algorithm>
#include <cctype>

namespace {

// Beyond these a rendering fails: runaway nesting or an article that keeps restarting.
constexpr int32_t kMaxDepth = 30;
// Counts calls of Expand, Render's own included, so self-closing tags cost none; the call that
// brings the count to 1000 fails.
constexpr int64_t kMaxSteps = 1000;
// The work a rendering may do, in bytes written and tags met: proportional to the article.
constexpr int64_t kWorkPerArticleByte = 64;
// An article of 100 bytes may spend 64 * 100 + 65536 = 71936.
constexpr int64_t kWorkBase = 64 * 1024;
// Expand's answer when the work budget is spent: the text so far stands.
constexpr int64_t kOutOfBudget = -2;

// The piece must not be empty: find would match it at the same place for ever.
void removeAll(std::string& text, const std::string& piece)
{
    // The search resumes at the cut itself, since erasing moves the following bytes there and
    // adjacent pieces would otherwise be missed.
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at))
        text.erase(at, piece.size());
}

// The text is already rendered, so it goes in as it is; only the target is escaped for the
// attribute.
void appendLink(const std::string& target, const std::string& text, std::string& output)
{
    if (isForeignTarget(target)) {
        output += text;
        return;
    }
    output += "<a href=\"" + escapedAttribute(target) + "\">" + text + "</a>";
}

} // namespace

TagString TagString::Left(int64_t n) const
{
    return TagString(mText.substr(0, static_cast<size_t>(std::clamp<int64_t>(n, 0, Length()))));
}

TagString TagString::Right(int64_t n) const
{
    const int64_t count = std::clamp<int64_t>(n, 0, Length());
    return TagString(mText.substr(static_cast<size_t>(Length() - count)));
}

TagString TagString::Mid(int64_t start, int64_t n) const
{
    // An empty string has no last byte to clamp to: the upper bound below would be -1, under the
    // lower bound, which std::clamp does not allow.
    if (mText.empty())
        return {};
    start = std::clamp<int64_t>(start, 0, Length() - 1);
    const int64_t available = Length() - start;
    const int64_t count = n < 0 ? available : std::min(n, available);
    return TagString(mText.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

int64_t TagString::FindUnescaped(char c, int64_t from) const
{
    for (int64_t i = std::max<int64_t>(from, 0); i < Length(); ++i) {
        // Only the one byte before counts, even when it lies before from; a brace after two
        // backslashes is still escaped.
        if (mText[static_cast<size_t>(i)] == c
            && (i == 0 || mText[static_cast<size_t>(i - 1)] != '\\'))
            return i;
    }
    return -1;
}

std::string BraceTagRenderer::Render(const std::string& article, const std::string& headword)
{
    fHeadword = TagString(headword);
    fPartOfSpeech = {};
    // A note belongs to the article that set it.
    fNote = {};
    fSenseCount = 0;
    fDepth = 0;
    fCallCount = 0;
    fWorkLeft = kWorkPerArticleByte * static_cast<int64_t>(article.size()) + kWorkBase;
    fCut = false;
    fFailedTags.clear();
    std::string output;
    const int64_t end = Expand(TagString(article), 0, {}, output);
    fFailedTags.clear();
    if (end == kOutOfBudget)
        fCut = true;
    else if (end < 0)
        return article;
    // Expand copies the escaping backslashes along with the text, so they go here, every one of
    // them: a\{b becomes a{b. An article returned unchanged above keeps its own.
    std::erase(output, '\\');
    return output;
}

// The budget is never refilled during a rendering, so once it is below zero every later call fails
// too.
bool BraceTagRenderer::Spend(int64_t work)
{
    fWorkLeft -= work;
    return fWorkLeft >= 0;
}

int64_t BraceTagRenderer::Expand(
    const TagString& source, int64_t start, const std::string& parentTag, std::string& output)
{
    if (++fCallCount >= kMaxSteps)
        return -1;
    const std::string& text = source.Str();
    int64_t previousRestart = -1;
    for (;;) {
        const int64_t open = source.FindUnescaped('{', start);
        const int64_t textEnd = open < 0 ? source.Length() : open;
        output.append(text, static_cast<size_t>(start), static_cast<size_t>(textEnd - start));
        // The extra 1 charges for the tag itself, so a run of tags with no text between them also
        // uses up the budget.
        if (!Spend(textEnd - start + 1))
            return kOutOfBudget;
        // The end of the source also ends a tag left open: it counts as closed there and is still
        // applied.
        if (open < 0) {
            --fDepth;
            return source.Length();
        }
        const int64_t close = source.FindUnescaped('}', open + 1);
        if (close < 0) {
            --fDepth;
            return -1;
        }
        std::string tag
            = text.substr(static_cast<size_t>(open + 1), static_cast<size_t>(close - open - 1));
        // "{/}" is a closing tag with an empty name, not a self-closing one.
        const bool selfClosing = tag.size() > 1 && tag.back() == '/';
        if (selfClosing)
            tag.pop_back();
        if (!tag.empty() && tag.front() == '/') {
            --fDepth;
            return tag.substr(1) == parentTag ? close + 1 : -1;
        }
        start = close + 1;
        // The depth is part of the key because a tag met again after its enclosing tag was dropped
        // has another parent and may now succeed.
        const std::pair<int64_t, int32_t> place(open, fDepth);
        const auto failed = fFailedTags.find(place);
        if (failed == fFailedTags.end()) {
            // What the tag's content sets lasts only if the tag renders.
            const TagString savedPartOfSpeech = fPartOfSpeech;
            const TagString savedHeadword = fHeadword;
            const TagString savedNote = fNote;
            const int32_t savedSenseCount = fSenseCount;
            if (tag == "s")
                fSenseCount = 0;
            std::string inner;
            if (!selfClosing) {
                // A closing tag repeats only the name: {sa dog}hound{/sa} is matched on sa, while
                // ApplyTag still gets the whole "sa dog".
                const size_t blank = tag.find(' ');
                const std::string name
                    = blank == std::string::npos || blank == 0 ? tag : tag.substr(0, blank);
                ++fDepth;
                start = Expand(source, start, name, inner);
            }
            if (start == kOutOfBudget) {
                // The content is kept without its tag's HTML, and each enclosing level does the
                // same on the way out.
                output += inner;
                return kOutOfBudget;
            }
            if (start >= 0) {
                const size_t before = output.size();
                if (!ApplyTag(tag, parentTag, selfClosing, inner, output)) {
                    // An unknown tag fails the enclosing level too, which then drops its own tag
                    // and retries. Met at the top level, it makes Render return the article
                    // unchanged.
                    fFailedTags.emplace(place, TagFailure::UnknownTag);
                    --fDepth;
                    return -1;
                }
                // The growth includes the inner content, so text is charged again at each level
                // that wraps it.
                if (!Spend(static_cast<int64_t>(output.size() - before)))
                    return kOutOfBudget;
                // A part of speech set inside a group ends with it, while one set before the group
                // stays for the groups that follow. A new headword is not put back.
                if (tag == "s")
                    fPartOfSpeech = savedPartOfSpeech;
                continue;
            }
            // The partial content is discarded with inner. In {s}{ss}a{/s} the ss meets the wrong
            // closing tag, so it is dropped, "a" is rendered again as direct content of s, and
            // {/s} then matches.
            fFailedTags.emplace(place, TagFailure::Content);
            fPartOfSpeech = savedPartOfSpeech;
            fHeadword = savedHeadword;
            fNote = savedNote;
            fSenseCount = savedSenseCount;
        } else if (failed->second == TagFailure::UnknownTag) {
            --fDepth;
            return -1;
        }
        // The opening tag is dropped and its content rendered at this level.
        start = close + 1;
        if (start == previousRestart || fDepth > kMaxDepth)
            return -1;
        previousRestart = start;
    }
}

bool BraceTagRenderer::ApplyTag(const std::string& tag, const std::string& parentTag,
    bool selfClosing, const std::string& inner, std::string& output)
{
    if (tag == "hw") {
        if (selfClosing)
            output += "<b>" + fHeadword.Str() + "</b>";
        else
            fHeadword = TagString(inner);
    } else if (tag == "ps") {
        fPartOfSpeech = TagString(inner);
    } else if (tag == "s") {
        output += "<font color=\"#aa0000\">" + fHeadword.Str() + "</font>";
        if (!fPartOfSpeech.IsEmpty())
            output += " <i><font color=#007070>" + fPartOfSpeech.Str() + "</font></i>";
        if (!fNote.IsEmpty()) {
            output += " <font color=#707040>" + fNote.Str() + "</font>";
            // A note is shown by one group only.
            fNote = {};
        }
        // A single sense needs no numbering: <li><p>to eat</p></li> becomes <p>to eat</p>. From
        // two on, the items stay and get their list.
        if (fSenseCount < 2) {
            std::string senses = inner;
            removeAll(senses, "<li>");
            removeAll(senses, "</li>");
            output += senses;
        } else {
            output += "<ol>" + inner + "</ol>";
        }
    } else if (tag == "ss") {
        output += "<li>";
        // Each line becomes a paragraph, the last one after the loop: "a LF b" gives
        // <li><p>a</p><p>b</p></li>.
        size_t lineStart = 0;
        for (size_t lf = inner.find('\n'); lf != std::string::npos;
             lf = inner.find('\n', lineStart)) {
            output += "<p>" + inner.substr(lineStart, lf - lineStart) + "</p>";
            lineStart = lf + 1;
        }
        output += "<p>" + inner.substr(lineStart) + "</p></li>";
        ++fSenseCount;
    } else if (tag == "ex") {
        // Inside a sense the example stays inline, because ss puts its content into paragraphs
        // itself.
        output += parentTag == "ss" ? "<i><font color=#006000>" + inner + "</font></i>"
                                    : "<p><font color=#006060>" + inner + "</font></p>";
    } else if (tag == "ct") {
        // Outside a sense the text is not written here but held for the heading of the s that
        // encloses it or comes next.
        if (parentTag == "ss")
            output += "<font color=#707040>" + inner + "</font>";
        else
            fNote = TagString(inner);
    } else if (tag == "em") {
        output += "<b>" + inner + "</b>";
    } else if (tag == "de") {
        output += "<font color=#606060>" + inner + "</font>";
    } else if (tag == "sa") {
        appendLink(inner, inner, output);
    } else if (tag.compare(0, 2, "sa") == 0) {
        // Skips "sa" and the blank, so "sa dog" links to "dog".
        appendLink(TagString(tag).Mid(3).Str(), inner, output);
    } else if (tag == "pr") {
        // pronunciation is not shown
    } else if (tag == "br") {
        output += "<br/>";
    } else {
        return false;
    }
    return true;
}
