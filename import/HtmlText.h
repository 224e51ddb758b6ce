#pragma once
#include <string>
#include <string_view>

// The text a field of HTML shows, as plain lines: <br> and the ends of blocks (div, p, li, tr,
// headings) become line breaks, character references and the common named entities are
// decoded, every other tag is dropped, and what style and script elements hold goes with them.
std::string plainTextOfHtml(std::string_view html);
