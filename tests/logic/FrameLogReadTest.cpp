#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/FrameLog.h"

namespace {

std::string tabbed(const std::vector<std::string>& fields) {
    std::string s;
    for (std::size_t i = 0; i < fields.size(); ++i) s += (i ? "\t" : "") + fields[i];
    return s;
}

std::vector<std::string> validFields() {
    return {"2026-12-01", "09:05:00", "Maths", "Add", "T", "12", "00ff10aB", "W", "2345", "678"};
}

}  // namespace

TEST(FrameLogLine, ReadsEveryField) {
    auto l = parseFrameLogLine(tabbed(validFields()));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->date, "2026-12-01");
    EXPECT_EQ(l->time, "09:05:00");
    EXPECT_EQ(l->module, "Maths");
    EXPECT_EQ(l->unit, "Add");
    EXPECT_EQ(l->kind, RunKind::Timing);
    EXPECT_EQ(l->frame, 12);
    EXPECT_EQ(l->fingerprint, 0x00ff10abu);
    EXPECT_EQ(l->mark, FrameMark::Wrong);
    EXPECT_EQ(l->answerMs, 2345);
    EXPECT_EQ(l->markMs, 678);
}

TEST(FrameLogLine, NamesReadByTheTextRuleOfTheLine) {
    std::vector<std::string> f = validFields();
    f[2] = "G\xE9ographie";  // Windows-1252
    f[3] =
        "Fl\xFC"
        "sse";
    auto cp1252 = parseFrameLogLine(tabbed(f));
    ASSERT_TRUE(cp1252);
    EXPECT_EQ(cp1252->module, "G\xC3\xA9ographie");
    EXPECT_EQ(cp1252->unit, "Fl\xC3\xBCsse");
    f[2] = "\xD0\xA3\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB8";  // UTF-8 "Уроки"
    f[3] = "Add";
    auto utf8 = parseFrameLogLine(tabbed(f));
    ASSERT_TRUE(utf8);
    EXPECT_EQ(utf8->module, f[2]);
}

TEST(FrameLogLine, RefusesWhatTheWriterNeverWrites) {
    struct Case {
        std::size_t field;
        std::string value;
    };
    const std::vector<Case> cases = {
        {0, "2026-02-30"}, {0, "2026-13-01"}, {0, "26-12-01"},
        {0, "2026/12/01"}, {1, "24:00:00"},   {1, "09:60:00"},
        {1, "9:05:00"},    {2, ""},           {3, ""},
        {4, "X"},          {4, "t"},          {4, "TT"},
        {5, "0"},          {5, "-1"},         {5, "+1"},
        {5, "1a"},         {5, ""},           {5, "99999999999"},
        {6, "00ff10a"},    {6, "00ff10aB0"},  {6, "00fg10ab"},
        {6, "-0ff10ab"},   {7, "r"},          {7, "RW"},
        {7, ""},           {8, "-5"},         {8, " 5"},
        {8, "5.0"},        {9, ""},           {9, "99999999999999999999"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> f = validFields();
        f[c.field] = c.value;
        EXPECT_FALSE(parseFrameLogLine(tabbed(f))) << c.field << " = \"" << c.value << "\"";
    }
    std::vector<std::string> more = validFields();
    more.push_back("");
    EXPECT_FALSE(parseFrameLogLine(tabbed(more)));  // a tab at the end
    std::vector<std::string> fewer = validFields();
    fewer.pop_back();
    EXPECT_FALSE(parseFrameLogLine(tabbed(fewer)));
    EXPECT_FALSE(parseFrameLogLine(""));
    EXPECT_TRUE(parseFrameLogLine("2024-02-29\t23:59:59\tM\tU\tP\t1\tFFFFFFFF\tX\t0\t0"));  // a leap day
}
