#pragma once

// The tag-rewrite rule of the markup converters: a text that a converter looks for and the text
// it writes instead. Which field a converter matches depends on the converter: replaceTags
// matches the tag and writes the replacement; expandMjrdCodes matches a code byte (the
// replacement's first byte) and writes the tag; styleCodesToHtml matches a code byte (the tag)
// and writes the replacement.
//
//   UTagRule rule;
//   rule.Set("[c navy]", "\x01");   // tag "[c navy]" (8), replacement "\x01" (1)
//   rule.Set("<k>", "_<br>");       // replacement "<br>", breakMode 1

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

struct UTagRule {
    static constexpr int kTextSize = 101; // 100 bytes and a NUL
    static constexpr size_t kMaxRules = 100;

    char tag[kTextSize] = {};
    char replacement[kTextSize] = {};
    int8_t tagLength = 0;
    int8_t replacementLength = 0;
    // 0; 1 when the replacement was given with a leading "_"; 2 when it began with "_/".
    uint8_t breakMode = 0;

    // Clears the rule, then copies at most 100 bytes of each text given. A leading "_" of the
    // replacement is dropped and sets breakMode (2 before a '/', which stays; else 1).
    void Set(const char* newTag, const char* newReplacement);

    std::string_view Tag() const { return { tag, static_cast<size_t>(tagLength) }; }
    std::string_view Replacement() const
    {
        return { replacement, static_cast<size_t>(replacementLength) };
    }
};

struct TagRuleText {
    const char* tag;
    const char* replacement;
};

// A converter's rule table, in the given order; at most UTagRule::kMaxRules rules are kept.
std::vector<UTagRule> makeTagRules(std::initializer_list<TagRuleText> rules);

// The first rule whose replacement begins with the code byte; null when none.
const UTagRule* ruleByReplacementCode(const std::vector<UTagRule>& rules, char code);
// The first rule whose tag begins with the code byte; null when none.
const UTagRule* ruleByTagCode(const std::vector<UTagRule>& rules, char code);
