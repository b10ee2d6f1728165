/*
 * Walks a parsed XML tree and appends HTML to one growing string. oxfordHtmlOfRecord parses the
 * record and hands the document to renderOxfordHtml, which calls itself for each child and wraps
 * an element's content in the markup found by name.
 */
#include "formats/udict/OxfordHtml.h"

#include <cstring>
#include <string_view>

#include <tinyxml.h>

namespace {

// Both markup strings are appended as they are, so an entry uses "" and not null for a side
// without markup.
struct ElementMarkup {
    const char* name;
    const char* before;
    const char* after;
};

// Names not listed here, and those with empty markup, only pass their content on.
constexpr ElementMarkup kMarkup[] = {
    { "o:hw", "<b><font size=+1>", "</b></font>" },
    { "o:MS", "<li>", "</li>" },
    { "o:x", "<b>", "</b>" },
    { "o:hsb", "-", "" },
    { "o:l", "<b><br>", "</b>" },
    { "o:ex", "<i> <font color=#006000>", "</i></font>" },
    { "o:sn", "<br><font size=+1><b>", "</b></font>" },
    { "o:name", "<i><font size=-1>", "</font></i>" },
    { "o:ps", "<i>", "</i>" },
    { "o:syntax", "<b>", "</b>" },
    { "o:lbl", "", "  " },
    { "o:phrBlock", "<br><br>", "" },
    { "o:drvBlock", "<br><br>", "" },
    { "o:etymBlock", "<br><br>", "" },
    { "o:ff", "<i><b>", "</i></b>" },
    { "o:lang", "<i><b>", "</i></b>" },
    { "o:SB", "<p>", "" },
    { "o:pr", " ", " " },
};

const ElementMarkup* markupOf(const char* name)
{
    for (const ElementMarkup& markup : kMarkup) {
        // The comparison respects case, so "o:MS" and "o:ms" are different names.
        if (std::strcmp(markup.name, name) == 0)
            return &markup;
    }
    return nullptr;
}

// Non-element nodes as the XML library streams them: text escaped, others as XML.
void appendStreamed(const TiXmlNode& node, std::string& output)
{
    TiXmlPrinter printer;
    // Stream printing leaves out the indentation and line breaks that the printer would otherwise
    // add around the text.
    printer.SetStreamPrinting();
    node.Accept(&printer);
    output += printer.Str();
}

} // namespace

void renderOxfordHtml(const TiXmlNode& node, std::string& output)
{
    if (node.Type() == TiXmlNode::TINYXML_DOCUMENT) {
        for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
            renderOxfordHtml(*child, output);
            // Nodes before the root element, such as a declaration, are still written; whatever
            // follows the root is ignored.
            if (child->ToElement())
                break;
        }
        return;
    }
    const TiXmlElement* element = node.ToElement();
    if (!element) {
        appendStreamed(node, output);
        return;
    }
    const ElementMarkup* markup = markupOf(element->Value());
    if (markup)
        output += markup->before;
    // The children are rendered between the two halves: "noun" in o:ps gives "<i>", then the text,
    // then "</i>".
    for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling())
        renderOxfordHtml(*child, output);
    if (markup)
        output += markup->after;
}

std::string oxfordHtmlOfRecord(const char* record, int64_t length)
{
    TiXmlDocument document;
    // The copy supplies the NUL that Parse needs, since the record is given by length; it lives
    // until the call returns.
    document.Parse(
        std::string(record, static_cast<size_t>(length)).c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    std::string html;
    renderOxfordHtml(document, html);
    return html;
}
