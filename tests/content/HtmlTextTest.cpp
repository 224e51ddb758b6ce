// Fields of HTML as the text they show: line breaks where the browser breaks lines, references
// decoded, tags and what scripts hold dropped, white space as it shows; and media found.
#include <gtest/gtest.h>

#include <string>

#include "import/HtmlText.h"

namespace {

struct Case {
    const char* html;
    const char* text;
};

class PlainText : public ::testing::TestWithParam<Case> {};

TEST_P(PlainText, IsWhatTheFieldShows) { EXPECT_EQ(plainTextOfHtml(GetParam().html), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Html, PlainText,
    ::testing::Values(Case{"the dog", "the dog"}, Case{"<b>bold</b> and <i>it</i>alic", "bold and italic"},
                      Case{"one<br>two<BR/>three<br />four", "one\ntwo\nthree\nfour"},
                      Case{"<div>first</div><div>second</div>", "first\nsecond"},
                      Case{"<p>a</p>b<ul><li>x</li><li>y</li></ul>", "a\nb\nx\ny"},
                      Case{"line<br><br><br>after", "line\nafter"},  // a frame's lines are never blank
                      Case{"  many   spaces\tand\nnewlines  ", "many spaces and newlines"},
                      Case{"caf&eacute; &amp; cr&#232;me &#xE9;t&#XE9;",
                           "caf\xC3\xA9 & cr\xC3\xA8me \xC3\xA9t\xC3\xA9"},
                      Case{"&lt;b&gt;not a tag&lt;/b&gt;", "<b>not a tag</b>"},
                      Case{"a&nbsp;&nbsp;b\xC2\xA0"
                           "c",
                           "a b c"},
                      Case{"&quot;q&quot; &apos;a&apos; &euro;5 &mdash; &hellip;",
                           "\"q\" 'a' \xE2\x82\xAC"
                           "5 \xE2\x80\x94 \xE2\x80\xA6"},
                      // What no character stands for is left out, and the text around it kept.
                      Case{"&unknown; & alone &#; end", "&unknown; & alone end"},
                      Case{"a&#0;b &#xD800;c &#x110000;d", "ab c d"}, Case{"&#128512;", "\xF0\x9F\x98\x80"},
                      Case{"a < b and c > d", "a < b and c > d"}, Case{"<span title=\"x > y\">kept</span>", "kept"},
                      Case{"x<!-- <b>hidden</b> -->y", "xy"},
                      Case{"<script>var a = '<b>';</script>shown<style>p{}</style>", "shown"},
                      Case{"<SCRIPT>alert(1)</SCRIPT >after", "after"}, Case{"unclosed <b tag", "unclosed"},
                      Case{"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b\nc"},
                      Case{"<img src=\"cat.png\">", ""}, Case{"\xFF\xFEok", "\xEF\xBF\xBD\xEF\xBF\xBDok"},
                      Case{"ctrl\x01"
                           "char",
                           "ctrlchar"},
                      Case{"<!DOCTYPE html><?xml x?>text", "text"}));

TEST(HtmlMedia, IsFoundByItsElements) {
    EXPECT_TRUE(htmlHoldsMedia("a <img src=\"x.jpg\"> b"));
    EXPECT_TRUE(htmlHoldsMedia("<IMG SRC=x.jpg>"));
    EXPECT_TRUE(htmlHoldsMedia("<audio controls><source src=a.ogg></audio>"));
    EXPECT_TRUE(htmlHoldsMedia("<video src=v.mp4></video>"));
    EXPECT_FALSE(htmlHoldsMedia("an image of a cat"));
    EXPECT_FALSE(htmlHoldsMedia("<imgx> <b>img</b> &lt;img&gt;"));
    EXPECT_FALSE(htmlHoldsMedia("<!-- <img src=x> -->"));
}

}  // namespace
