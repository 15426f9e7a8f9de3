/*
 * Tests HtmlEscape, which replaces each of the five markup characters with its entity and copies
 * every other byte unchanged, including bytes above 0x7f, whether or not they form UTF-8. Text
 * that is already escaped is escaped again, and a null pointer gives an empty string.
 */
#include "common/htmlescape.h"

#include <gtest/gtest.h>

namespace
{
struct EscapeCase
{
    const char* text;
    const char* escaped;
};

TEST(HtmlEscape, ReplacesTheFiveMarkupCharactersOnly)
{
    const EscapeCase cases[] = {
        {"&", "&amp;"},
        {"<", "&lt;"},
        {">", "&gt;"},
        {"\"", "&quot;"},
        {"'", "&#39;"},
        {"<a href='x' title=\"R&D\">", "&lt;a href=&#39;x&#39; title=&quot;R&amp;D&quot;&gt;"},
        {"&amp;", "&amp;amp;"},
        {"", ""},
        {"Router 7 / port 2: 100% up", "Router 7 / port 2: 100% up"},
        {"caf\xe9 \x80\xff", "caf\xe9 \x80\xff"},
        {"\xc3\xa9t\xc3\xa9 & co", "\xc3\xa9t\xc3\xa9 &amp; co"},
    };
    for (const EscapeCase& c : cases)
        EXPECT_EQ(HtmlEscape(c.text), c.escaped) << c.text;
    EXPECT_EQ(HtmlEscape(nullptr), "");
}
} // namespace
