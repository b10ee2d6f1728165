#pragma once

// The key fields of an EDICT-layout line, "headword [reading] /glosses/" or "headword
// /glosses/", and the forms each field lists. Templates over the character type: the EDICT
// kind reads its lines as Shift-JIS bytes, the universal dictionary as decoded text.
//
//   anyEdictKeyForm(u"雨(P);天 [あめ] /rain/"_s, visit)   // visits 雨, 天, あめ

#include <algorithm>
#include <string_view>

#include <QStringView>

// Calls visit with each form of a headword or reading field, the forms between ';' (EDICT2
// lists several), each without the marks in parentheses that follow it ("雨(P)"), until it
// returns true: whether one did.
template <typename Char, typename Visit>
bool anyEdictForm(std::basic_string_view<Char> field, Visit visit)
{
    while (!field.empty()) {
        const size_t end = std::min(field.find(Char(';')), field.size());
        std::basic_string_view<Char> form = field.substr(0, end);
        form = form.substr(0, std::min(form.find(Char('(')), form.size()));
        if (!form.empty() && visit(form))
            return true;
        field.remove_prefix(std::min(end + 1, field.size()));
    }
    return false;
}

// anyEdictForm over the headword field and then the reading field of the line. findChar(text,
// from, c) finds a character at or after from (npos when none): in Shift-JIS the ']' that
// closes the reading is also the trail byte of ゾ. False for a line without a headword.
template <typename Char, typename FindChar, typename Visit>
bool anyEdictKeyForm(std::basic_string_view<Char> line, FindChar findChar, Visit visit)
{
    using View = std::basic_string_view<Char>;
    constexpr Char kOpening[] = { Char(' '), Char('[') };
    const size_t bracket = line.find(View(kOpening, 2));
    const size_t headwordEnd = bracket != View::npos ? bracket : line.find(Char(' '));
    if (headwordEnd == View::npos || headwordEnd == 0)
        return false;
    if (anyEdictForm(line.substr(0, headwordEnd), visit))
        return true;
    if (bracket == View::npos)
        return false;
    const size_t close = findChar(line, bracket + 2, Char(']'));
    return close != View::npos
        && anyEdictForm(line.substr(bracket + 2, close - bracket - 2), visit);
}

// anyEdictKeyForm of decoded text, whose ']' is never part of another character.
template <typename Visit> bool anyEdictKeyForm(QStringView line, Visit visit)
{
    const std::u16string_view units(
        reinterpret_cast<const char16_t*>(line.utf16()), static_cast<size_t>(line.size()));
    const auto find
        = [](std::u16string_view text, size_t from, char16_t c) { return text.find(c, from); };
    return anyEdictKeyForm(units, find, visit);
}
