#pragma once
#include <string>
#include <string_view>

// The text a field of HTML shows, as lines, by libxml2's HTML parser: <br> and the ends of blocks
// (p, div, li, tr, ...) break lines, runs of white space are one space, character references
// (&amp;, &eacute;, &#233;, &#xE9;) are decoded (one that stands for no character is left out),
// every tag is dropped and so is what script and style hold. Lines are trimmed and blank ones left
// out, since a frame's lines are never empty; &nbsp; is an ordinary space. Bytes that are no UTF-8
// become U+FFFD. The lines are joined with '\n'.
std::string plainTextOfHtml(std::string_view html);

// Whether the field shows an image or plays a sound or video: <img>, <audio>, <video>, <object>,
// <embed> or <source>. (Anki's own [sound:...] is Anki's, not HTML's; see AnkiFields.h.)
bool htmlHoldsMedia(std::string_view html);
