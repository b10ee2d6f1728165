/*
 * Builds and searches the rewrite tables of the markup converters. makeTagRules fills a table
 * through UTagRule::Set, and the two lookups scan it from the front, so the order of the given
 * rules decides when several share a code.
 */
#include "formats/udict/TagRules.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies at most kTextSize - 1 bytes; the length copied.
int8_t copyRuleText(char* destination, const char* text)
{
    // The cap of 100 also keeps the length within int8_t, whose largest value is 127.
    const size_t length = strnlen(text, UTagRule::kTextSize - 1);
    std::memcpy(destination, text, length);
    destination[length] = '\0';
    return static_cast<int8_t>(length);
}

} // namespace

void UTagRule::Set(const char* newTag, const char* newReplacement)
{
    *this = UTagRule {};
    if (newTag)
        tagLength = copyRuleText(tag, newTag);
    if (newReplacement) {
        // The text "_/x" leaves "/x" with breakMode 2; a lone "_" leaves an empty replacement with
        // breakMode 1.
        if (newReplacement[0] == '_') {
            ++newReplacement;
            breakMode = newReplacement[0] == '/' ? 2 : 1;
        }
        replacementLength = copyRuleText(replacement, newReplacement);
    }
}

std::vector<UTagRule> makeTagRules(std::initializer_list<TagRuleText> rules)
{
    std::vector<UTagRule> table(std::min(rules.size(), UTagRule::kMaxRules));
    auto rule = table.begin();
    for (auto text = rules.begin(); rule != table.end(); ++rule, ++text)
        rule->Set(text->tag, text->replacement);
    return table;
}

const UTagRule* ruleByReplacementCode(const std::vector<UTagRule>& rules, char code)
{
    const auto found = std::find_if(rules.begin(), rules.end(), [code](const UTagRule& rule) {
        // The length test keeps a code of 0 from matching the NUL of an empty text.
        return rule.replacementLength > 0 && rule.replacement[0] == code;
    });
    return found == rules.end() ? nullptr : &*found;
}

const UTagRule* ruleByTagCode(const std::vector<UTagRule>& rules, char code)
{
    const auto found = std::find_if(rules.begin(), rules.end(),
        [code](const UTagRule& rule) { return rule.tagLength > 0 && rule.tag[0] == code; });
    // The pointer leads into the caller's vector and lasts until that vector is changed or
    // destroyed.
    return found == rules.end() ? nullptr : &*found;
}
