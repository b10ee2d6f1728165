#pragma once

// The radkfile stands in for some radical forms by a character that shows them, since the
// forms themselves lie outside JIS X 0208: "化" for 亻, "汁" for 氵, "｜" for 丨. This table
// gives the radical form each stand-in means (radical and form index: form 0 is the radical's
// first component, the others the further ones, as radComponent numbers them) and the
// characters of the form itself, as KanjiVG names it. A radical of 0 marks an element that is
// no form of its own in the component table (its radical's forms are all taken) but still
// shows another character.

#include <span>

struct RadicalStandIn {
    char32_t standIn;
    int radical;
    int form;
    std::span<const char32_t> characters; // the first one is the form's own character
};

// The entry of a radkfile element, or null.
const RadicalStandIn* radicalStandIn(char32_t element);
