#pragma once

// Articles written in brace-tag markup turned into HTML: {s} a sense group with the headword
// and part of speech, {ss} one sense, {ex} examples, {sa} links, {hw/} the headword and so on,
// a backslash escaping a brace. An article the renderer cannot read comes back unchanged.
//
//   BraceTagRenderer renderer;
//   renderer.Render("{s}{ps}n{/ps}{ss}to eat{/ss}{/s}", "X")
//   // -> <font color="#aa0000">X</font> <i><font color=#007070>n</font></i><p>to eat</p>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

// A byte string with clamped slicing and escape-aware search; positions from 0.
class TagString {
public:
    TagString() = default;
    TagString(std::string text)
        : mText(std::move(text))
    {
    }

    // The first n bytes, n clamped to 0..length.
    TagString Left(int64_t n) const;
    // The last n bytes, n clamped to 0..length.
    TagString Right(int64_t n) const;
    // n bytes from start; start below 0 counts as 0, at or past the end as the last byte; a
    // negative n means up to the end.
    TagString Mid(int64_t start, int64_t n = -1) const;
    bool IsEmpty() const { return mText.empty(); }
    // The first c at or after from not preceded by a backslash (position 0 always counts); -1.
    int64_t FindUnescaped(char c, int64_t from) const;

    int64_t Length() const { return static_cast<int64_t>(mText.size()); }
    const std::string& Str() const { return mText; }

private:
    std::string mText;
};

class BraceTagRenderer {
public:
    BraceTagRenderer() = default;

    // The article's HTML, or the article unchanged when its markup cannot be rendered. The
    // work is bounded by the article's length: past the budget the HTML so far comes back and
    // WasCut() answers true until the next rendering.
    std::string Render(const std::string& article, const std::string& headword);
    bool WasCut() const { return fCut; }

private:
    // Why an opening tag at a place and depth failed the last time it was met there.
    enum class TagFailure { Content, UnknownTag };

    // Takes bytes of output (or steps) from the budget; false once it is spent.
    bool Spend(int64_t work);
    // Renders source from start up to the closing tag of parentTag (or its end) into output:
    // the position after that closing tag, the source length at the end, -1 on failure.
    int64_t Expand(
        const TagString& source, int64_t start, const std::string& parentTag, std::string& output);
    // Appends the effect of one tag with its rendered content; false for an unknown tag.
    bool ApplyTag(const std::string& tag, const std::string& parentTag, bool selfClosing,
        const std::string& inner, std::string& output);

    TagString fPartOfSpeech;
    TagString fHeadword;
    TagString fNote;
    int32_t fSenseCount = 0;
    // The nesting depth and the steps of the current rendering.
    int32_t fDepth = 0;
    int64_t fCallCount = 0;
    int64_t fWorkLeft = 0;
    bool fCut = false;
    // A tag that failed is never rendered again at the same place and depth: re-rendering the
    // rest of the article after each failed tag made the work exponential.
    std::map<std::pair<int64_t, int32_t>, TagFailure> fFailedTags;
};
