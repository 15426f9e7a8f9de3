/*
 * Exercises the CString class through GoogleTest, one family of members per test. The families are
 * construction, comparison, searching, extraction, editing, trimming, formatting, buffer access,
 * concatenation, string resources, substring extraction and code-page conversion. Most checks
 * compare against a CString built from a literal, so operator== and the const char* constructor
 * take part in nearly every assertion. The embedded-NUL test pins down which members use the full
 * stored length and which stop at the first NUL. The resource test installs a load-string hook and
 * restores the previous one, so later tests see the hook state they started with.
 */
#include "platform/afx/afx.h"

#include <gtest/gtest.h>

#include <map>
#include <unordered_set>

namespace
{
// Builds a CString from an explicit byte count, so literals with embedded NULs keep every byte
// instead of stopping at the first NUL.
CString Bytes(const char* bytes, int length)
{
    return CString(bytes, length);
}
} // namespace

TEST(CStringTest, ConstructionAndLength)
{
    EXPECT_EQ(0, CString().GetLength());
    EXPECT_TRUE(CString().IsEmpty());
    // A null pointer builds the same empty string as an empty literal.
    EXPECT_EQ(CString(""), CString(static_cast<LPCTSTR>(nullptr)));
    // The (char, count) constructor repeats the character, and a count of zero gives an empty
    // string.
    EXPECT_EQ(CString("xxx"), CString('x', 3));
    EXPECT_EQ(CString(""), CString('x', 0));
    // The (pointer, length) form copies only the first two characters of the longer literal.
    EXPECT_EQ(CString("ab"), CString("abcdef", 2));
    EXPECT_EQ(3, CString("abc").GetLength());
    // Unsigned-char input gives the same byte as the plain char literal, so bytes above 0x7F are
    // taken as they are.
    const unsigned char bytes[] = {0xE9, 0};
    EXPECT_EQ(CString("\xE9"), CString(bytes));

    CString s = "abc";
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_STREQ("", static_cast<LPCTSTR>(s));
}

TEST(CStringTest, EmbeddedNulCountsInLengthButEndsTheCString)
{
    const CString s = Bytes("ab\0cd", 5);
    EXPECT_EQ(5, s.GetLength());
    EXPECT_STREQ("ab", static_cast<LPCTSTR>(s));
    // Indexing reaches past the NUL because the stored length is 5.
    EXPECT_EQ('\0', s[2]);
    EXPECT_EQ('d', s.GetAt(4));
    // Comparisons and searches see the C string, as the class library's do.
    EXPECT_TRUE(s == "ab");
    // The search stops at the NUL, so the 'c' at index 3 is never found.
    EXPECT_EQ(-1, s.Find('c'));
    EXPECT_EQ(-1, s.Find("cd"));
    // Extraction and concatenation keep every byte.
    EXPECT_EQ(2, s.Mid(3).GetLength());
    EXPECT_STREQ("cd", static_cast<LPCTSTR>(s.Mid(3)));
    // The sum holds 5 + 5 = 10 bytes; index 8 is index 3 of the second copy, its 'c'.
    const CString doubled = s + s;
    EXPECT_EQ(10, doubled.GetLength());
    EXPECT_EQ('c', doubled[8]);
    // Assigning a C string stops at its NUL.
    CString copy;
    copy = static_cast<LPCTSTR>(s);
    EXPECT_EQ(2, copy.GetLength());
    // Trimming looks at the C string: text after the NUL goes with trailing blanks.
    CString padded = Bytes("ab \0cd", 6);
    padded.TrimRight();
    EXPECT_EQ(2, padded.GetLength());
    // ReleaseBuffer(-1) ends at the first NUL.
    CString buffered = Bytes("ab\0cd", 5);
    buffered.GetBuffer(0);
    buffered.ReleaseBuffer();
    EXPECT_EQ(2, buffered.GetLength());
}

TEST(CStringTest, Comparisons)
{
    const CString abc = "abc";
    // Compare promises only a sign, so the checks use <0, 0 and >0; a longer string with an equal
    // prefix sorts after the shorter one.
    EXPECT_EQ(0, abc.Compare("abc"));
    EXPECT_LT(abc.Compare("abd"), 0);
    EXPECT_GT(abc.Compare("ab"), 0);
    EXPECT_EQ(0, abc.CompareNoCase("ABC"));
    // ASCII folding to lower case: '_' sorts before letters.
    EXPECT_LT(CString("_").CompareNoCase("a"), 0);
    EXPECT_LT(CString("_").CompareNoCase("A"), 0);
    // Bytes above 0x7F compare unsigned and are not folded.
    EXPECT_GT(CString("\xE9").Compare("z"), 0);
    EXPECT_NE(0, CString("\xE9").CompareNoCase("\xC9"));
    EXPECT_EQ(0, abc.Collate("abc"));
    EXPECT_TRUE(abc == "abc");
    EXPECT_TRUE("abc" == abc);
    EXPECT_TRUE(abc != CString("abd"));
    EXPECT_TRUE(abc < CString("abd"));
    EXPECT_TRUE(abc <= "abc");
    EXPECT_TRUE("abd" > abc);
    EXPECT_TRUE(abc >= "ab");
    // Comparing with a single char treats it as a one-character string, so "ab" differs from 'a'.
    EXPECT_TRUE(CString("a") == 'a');
    EXPECT_TRUE(CString("ab") != 'a');
}

TEST(CStringTest, WorksAsAKey)
{
    // std::map needs operator<; iteration is in key order, so "a" comes first although it was
    // listed second.
    std::map<CString, int> ordered{{"b", 2}, {"a", 1}};
    EXPECT_EQ(CString("a"), ordered.begin()->first);
    // std::unordered_set needs a std::hash<CString> specialisation and operator==; the duplicate
    // "x" collapses, leaving 2 elements.
    std::unordered_set<CString> hashed{"x", "y", "x"};
    EXPECT_EQ(2u, hashed.size());
    // Two separately built equal strings must hash the same.
    EXPECT_EQ(std::hash<CString>()(CString("x")), std::hash<CString>()(CString("x")));
}

TEST(CStringTest, Extraction)
{
    const CString s = "Hello, World";
    struct Case
    {
        CString actual;
        const char* expected;
    };
    // Out-of-range arguments are clamped rather than rejected. A start of -3 counts from 0, so
    // Mid(-3, 2) gives "He". A start past the end or a negative count gives "", and a length past
    // the end stops at the end. SpanIncluding keeps the longest prefix made of the listed
    // characters, while SpanExcluding stops at the first listed character or keeps everything.
    const Case cases[] = {
        {s.Mid(7), "World"},
        {s.Mid(7, 3), "Wor"},
        {s.Mid(7, 100), "World"},
        {s.Mid(-3, 2), "He"},
        {s.Mid(50), ""},
        {s.Mid(3, -1), ""},
        {s.Left(5), "Hello"},
        {s.Left(-1), ""},
        {s.Left(100), "Hello, World"},
        {s.Right(5), "World"},
        {s.Right(0), ""},
        {s.Right(100), "Hello, World"},
        {s.SpanIncluding("HeloW"), "Hello"},
        {s.SpanIncluding("x"), ""},
        {s.SpanExcluding(",;"), "Hello"},
        {s.SpanExcluding("q"), "Hello, World"},
    };
    // The expected text is streamed into the failure message, so a failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.expected), c.actual) << c.expected;
}

TEST(CStringTest, Searching)
{
    const CString s = "abcabc";
    // The second argument is the start index: from 2 the next 'b' is at 4, from 5 or 6 none is
    // left, and a start of -4 is treated as 0.
    EXPECT_EQ(1, s.Find('b'));
    EXPECT_EQ(4, s.Find('b', 2));
    EXPECT_EQ(-1, s.Find('b', 5));
    EXPECT_EQ(-1, s.Find('b', 6));
    EXPECT_EQ(1, s.Find('b', -4));
    EXPECT_EQ(-1, s.Find('z'));
    EXPECT_EQ(2, s.Find("ca"));
    EXPECT_EQ(3, s.Find("abc", 1));
    // An empty needle matches at the start position while it lies within 0..length: start 6, the
    // end, gives 6, and start 7 gives -1.
    EXPECT_EQ(0, s.Find(""));
    EXPECT_EQ(6, s.Find("", 6));
    EXPECT_EQ(-1, s.Find("", 7));
    EXPECT_EQ(4, s.ReverseFind('b'));
    EXPECT_EQ(-1, s.ReverseFind('z'));
    // FindOneOf gives the first index holding any listed character, here the 'c' at 2.
    EXPECT_EQ(2, s.FindOneOf("xc"));
    EXPECT_EQ(-1, s.FindOneOf("xyz"));
    EXPECT_EQ(-1, CString().Find('a'));

    // Tokenize returns the next run up to a delimiter and advances position. It skips the empty
    // field between ",,", so "c " follows " b". With nothing left it returns "" and sets position
    // to -1.
    int position = 0;
    const CString list = " a, b,,c ";
    EXPECT_EQ(CString(" a"), list.Tokenize(",", position));
    EXPECT_EQ(CString(" b"), list.Tokenize(",", position));
    EXPECT_EQ(CString("c "), list.Tokenize(",", position));
    EXPECT_EQ(CString(""), list.Tokenize(",", position));
    EXPECT_EQ(-1, position);
}

TEST(CStringTest, CaseAndReverse)
{
    // Only ASCII letters change case; the byte above 0x7F, '-' and '1' stay as they are.
    CString s = "aBc\xE9-1";
    s.MakeUpper();
    EXPECT_EQ(CString("ABC\xE9-1"), s);
    s.MakeLower();
    EXPECT_EQ(CString("abc\xE9-1"), s);
    s.MakeReverse();
    // The literal is split because 'c', 'b' and 'a' are hex digits and would otherwise be
    // swallowed by the \x escape.
    EXPECT_EQ(CString("1-\xE9"
                      "cba"),
              s);
}

TEST(CStringTest, Editing)
{
    CString s = "a.b.c";
    // Replace returns the number of replacements made, here one per '.'.
    EXPECT_EQ(2, s.Replace('.', '/'));
    EXPECT_EQ(CString("a/b/c"), s);
    EXPECT_EQ(2, s.Replace("/", "::"));
    EXPECT_EQ(CString("a::b::c"), s);
    // An empty search string replaces nothing and returns 0.
    EXPECT_EQ(0, s.Replace("", "x"));
    EXPECT_EQ(2, s.Replace("::", ""));
    EXPECT_EQ(CString("abc"), s);
    EXPECT_EQ(1, s.Replace("abc", "abcabc")); // no re-scan of the replacement
    EXPECT_EQ(CString("abcabc"), s);
    EXPECT_EQ(2, s.Remove('b'));
    EXPECT_EQ(CString("acac"), s);
    // Insert returns the new length. An index past the end appends, and a negative index inserts
    // at the front.
    EXPECT_EQ(5, s.Insert(2, '-'));
    EXPECT_EQ(CString("ac-ac"), s);
    EXPECT_EQ(7, s.Insert(100, "!!"));
    EXPECT_EQ(CString("ac-ac!!"), s);
    EXPECT_EQ(8, s.Insert(-5, "<"));
    EXPECT_EQ(CString("<ac-ac!!"), s);
    // Delete(3, 3) removes "-ac" from "<ac-ac!!", leaving 5. A count past the end stops at the
    // end, and a start past the end removes nothing but still returns the length.
    EXPECT_EQ(5, s.Delete(3, 3));
    EXPECT_EQ(CString("<ac!!"), s);
    EXPECT_EQ(2, s.Delete(2, 100));
    EXPECT_EQ(CString("<a"), s);
    EXPECT_EQ(2, s.Delete(5));
    s.SetAt(0, '>');
    EXPECT_EQ(CString(">a"), s);

    // Replacing with a part of the string itself.
    CString self = "xyz";
    // The replacement text is the string's own buffer at the time of the call; the expected result
    // uses its old contents "xyz" in place of "y", giving "xxyzz".
    self.Replace("y", static_cast<LPCTSTR>(self));
    EXPECT_EQ(CString("xxyzz"), self);
}

TEST(CStringTest, Trimming)
{
    struct Case
    {
        const char* input;
        int which; // 0 Trim, 1 TrimLeft, 2 TrimRight
        // nullptr selects the overloads without arguments, which trim white space.
        const char* targets;
        const char* expected;
    };
    // The cases cover the six ASCII white-space characters, all-blank and empty input, and target
    // sets in any order. The last case is an empty target set, which trims nothing.
    const Case cases[] = {
        {" \t\r\n a b \v\f", 0, nullptr, "a b"},
        {"  a  ", 1, nullptr, "a  "},
        {"  a  ", 2, nullptr, "  a"},
        {"    ", 0, nullptr, ""},
        {"", 0, nullptr, ""},
        {"xxaxx", 0, "x", "a"},
        {"xyaxy", 1, "yx", "axy"},
        {"xyaxy", 2, "xy", "xya"},
        {"\xA0"
         "a",
         0, nullptr,
         "\xA0"
         "a"}, // no-break space is not white space here
        {"..a..", 0, "", "..a.."},
    };
    for (const Case& c : cases)
    {
        CString s = c.input;
        if (c.targets == nullptr)
            (c.which == 0 ? s.Trim() : c.which == 1 ? s.TrimLeft() : s.TrimRight());
        else
            (c.which == 0   ? s.Trim(c.targets)
             : c.which == 1 ? s.TrimLeft(c.targets)
                            : s.TrimRight(c.targets));
        EXPECT_EQ(CString(c.expected), s) << c.input;
    }
    CString s = "--a--";
    // The single-char overload trims that one character from both ends.
    s.Trim('-');
    EXPECT_EQ(CString("a"), s);
}

TEST(CStringTest, Formatting)
{
    CString s;
    // Widths, left alignment, zero padding with precision, hex and %% follow printf rules; for
    // example %05.1f of 3.14159 gives "003.1".
    s.Format("%d|%5s|%-3s|%05.1f|%x|%c|%%", -12, "ab", "c", 3.14159, 255, 'Z');
    EXPECT_EQ(CString("-12|   ab|c  |003.1|ff|Z|%"), s);
    const CString name = "router";
    // A CString is passed to %s without a cast to LPCTSTR and must still print its text.
    s.Format("name=%s len=%d", name, name.GetLength());
    EXPECT_EQ(CString("name=router len=6"), s);
    // The expected result is the old text unchanged, although the argument is the string being
    // overwritten.
    s.Format("%s", static_cast<LPCTSTR>(s)); // formatting from itself
    EXPECT_EQ(CString("name=router len=6"), s);
    s.AppendFormat(" %u", 7u);
    EXPECT_EQ(CString("name=router len=6 7"), s);
    s.Format("%.3f %e", 0.5, 1500.0);
    EXPECT_EQ(CString("0.500 1.500000e+03"), s);
    s.Format("");
    EXPECT_TRUE(s.IsEmpty());
    // The 1000-character argument plus two brackets gives 1002, so long output is not cut short.
    const CString big(static_cast<TCHAR>('q'), 1000);
    s.Format("<%s>", big);
    EXPECT_EQ(1002, s.GetLength());
    // The 64-bit length modifiers ll and llu are honoured.
    s.Format("%lld %llu", -5ll, 5ull);
    EXPECT_EQ(CString("-5 5"), s);
    // Classes derived from CString format as their text too.
    struct CDerivedString : CString
    {
        using CString::CString;
    };
    const CDerivedString derived("derived");
    const char array[] = "array";
    // Both a class derived from CString and a plain char array work as %s arguments.
    s.Format("%s %s", derived, array);
    EXPECT_EQ(CString("derived array"), s);
}

TEST(CStringTest, Buffers)
{
    CString s = "abc";
    // GetBuffer hands out room for at least the requested size; the length stays 3 until
    // ReleaseBuffer measures the new text.
    char* buffer = s.GetBuffer(10);
    EXPECT_EQ(3, s.GetLength()); // unchanged until released
    std::strcpy(buffer, "hello");
    s.ReleaseBuffer();
    EXPECT_EQ(CString("hello"), s);

    buffer = s.GetBuffer(20);
    std::memcpy(buffer, "12345678", 8);
    // An explicit length keeps exactly that many characters: 4 of the 8 written.
    s.ReleaseBuffer(4);
    EXPECT_EQ(CString("1234"), s);

    // GetBufferSetLength sets the length at once, cutting "1234" to "12"; writing 'x' at index 1
    // then gives "1x".
    buffer = s.GetBufferSetLength(2);
    EXPECT_EQ(2, s.GetLength());
    buffer[1] = 'x';
    s.ReleaseBuffer();
    EXPECT_EQ(CString("1x"), s);

    CString empty;
    // Even an empty string hands out a non-null buffer that holds a terminating NUL.
    buffer = empty.GetBuffer(0);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ('\0', buffer[0]);
    empty.ReleaseBuffer();
    EXPECT_TRUE(empty.IsEmpty());

    CString locked = "lock";
    // LockBuffer exposes the text unchanged; after UnlockBuffer, FreeExtra keeps the contents.
    char* held = locked.LockBuffer();
    EXPECT_STREQ("lock", held);
    locked.UnlockBuffer();
    locked.FreeExtra();
    EXPECT_EQ(CString("lock"), locked);
}

TEST(CStringTest, ConcatenationAndAssignment)
{
    CString s = "a";
    s += "b";
    s += 'c';
    s += CString("d");
    EXPECT_EQ(CString("abcd"), s);
    // A char or literal on the left side works through non-member operator+.
    EXPECT_EQ(CString("xabcd"), 'x' + s);
    EXPECT_EQ(CString("abcdy"), s + 'y');
    EXPECT_EQ(CString("-abcd"), "-" + s);
    EXPECT_EQ(CString("abcd-"), s + "-");
    // Self-assignment and self-append must work when source and target are the same object.
    s = s; // self-assignment
    EXPECT_EQ(CString("abcd"), s);
    s += s;
    EXPECT_EQ(CString("abcdabcd"), s);
    // Assigning a char replaces the whole contents with that one character.
    s = 'z';
    EXPECT_EQ(CString("z"), s);
    // Only the moved-to object is checked; s is not used after the move.
    CString moved = std::move(s);
    EXPECT_EQ(CString("z"), moved);
}

namespace
{
// Hook for the resource test. Only id 101 has text, a format string; any other id returns FALSE
// and leaves rString untouched.
BOOL TestStrings(UINT nID, CString& rString)
{
    if (nID == 101)
    {
        rString = "Port %d";
        return TRUE;
    }
    return FALSE;
}
} // namespace

TEST(CStringTest, StringResourcesThroughTheHook)
{
    CString s;
    EXPECT_FALSE(s.LoadString(101)); // no hook yet
    // The previous hook is kept and put back at the end, so later tests see the state they started
    // with.
    const AFX_LOADSTRING_HOOK previous = AfxSetLoadStringHook(TestStrings);
    EXPECT_TRUE(s.LoadString(101));
    EXPECT_EQ(CString("Port %d"), s);
    EXPECT_FALSE(s.LoadString(102));
    // Format with a UINT id loads the format string through the hook, then applies 23 to it.
    s.Format(101u, 23);
    EXPECT_EQ(CString("Port 23"), s);
    // A small integer in place of a pointer names a resource.
    EXPECT_EQ(CString("Port %d"), CString(reinterpret_cast<LPCTSTR>(101)));
    AfxSetLoadStringHook(previous);
}

TEST(CStringTest, ExtractSubString)
{
    CString part;
    // Fields are counted from 0 and split on '\n' by default: field 1 is "bb", and field 2 is the
    // empty field between the two newlines.
    EXPECT_TRUE(AfxExtractSubString(part, "a\nbb\n\nd", 1));
    EXPECT_EQ(CString("bb"), part);
    EXPECT_TRUE(AfxExtractSubString(part, "a\nbb\n\nd", 2));
    EXPECT_EQ(CString(""), part);
    EXPECT_TRUE(AfxExtractSubString(part, "a,b", 0, ','));
    EXPECT_EQ(CString("a"), part);
    // A field past the last returns FALSE and leaves the output empty; a null source also returns
    // FALSE.
    EXPECT_FALSE(AfxExtractSubString(part, "a,b", 2, ','));
    EXPECT_TRUE(part.IsEmpty());
    EXPECT_FALSE(AfxExtractSubString(part, nullptr, 0));
}

TEST(CStringTest, Windows1252AndUtf8)
{
    // The same text is converted both ways, so these bytes survive a round trip.
    EXPECT_EQ(std::string("caf\xC3\xA9 \xE2\x82\xAC"), AfxUtf8FromAnsi("caf\xE9 \x80"));
    EXPECT_EQ(CString("caf\xE9 \x80"), AfxAnsiFromUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
    // Both failure cases put '?' in place of the bad input, and the valid 'a' that follows still
    // comes through.
    EXPECT_EQ(CString("?"), AfxAnsiFromUtf8("\xE4\xB8\xAD")); // outside Windows-1252
    EXPECT_EQ(CString("?a"), AfxAnsiFromUtf8("\xC3"
                                             "a")); // broken sequence
}
