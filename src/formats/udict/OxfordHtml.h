#pragma once

// HTML of articles written in the sort-key XML vocabulary (o:ent, o:hw, o:ps, o:ex, ...): each
// element opens and closes with the markup of its name, text passes through escaped, attributes
// and the tags themselves vanish; unknown elements only pass their content on.
//
//   <o:ent sortkey="word"><o:hw>word</o:hw><o:ps>noun</o:ps></o:ent>
//   -> <b><font size=+1>word</b></font><i>noun</i>

#include <cstdint>
#include <string>

class TiXmlNode;

// Appends the node and its children to output. A document renders its top-level nodes up to
// and including the first element; nodes that are not elements are written as XML.
void renderOxfordHtml(const TiXmlNode& node, std::string& output);

// The record parsed as XML and rendered, whatever the parser made of it.
std::string oxfordHtmlOfRecord(const char* record, int64_t length);
