// The MIB text parser: the tree it builds, the notation it reads and every error it reports with its line.
#include "netmgmt/tests/mib_test_support.h"

#include "testing/testing.h"

namespace
{

TEST(MibParser, BuildsTheThreeRootsAndTheDefinitionsUnderThem)
{
    ParsedTree parsed("internet OBJECT IDENTIFIER ::= { iso org(3) dod(6) 1 }\n");

    tree* iso = parsed.Root();
    ASSERT_NE(iso, nullptr);
    EXPECT_STREQ(iso->label, "iso");
    EXPECT_EQ(iso->subid, 1u);
    ASSERT_NE(iso->next_sibling, nullptr);
    EXPECT_STREQ(iso->next_sibling->label, "ccitt");
    EXPECT_EQ(iso->next_sibling->subid, 0u);
    ASSERT_NE(iso->next_sibling->next_sibling, nullptr);
    EXPECT_STREQ(iso->next_sibling->next_sibling->label, "joint-iso-ccitt");
    EXPECT_EQ(iso->next_sibling->next_sibling->subid, 2u);

    // Named elements of the value define the intermediate nodes.
    tree* internet = parsed.Find({1, 3, 6, 1});
    ASSERT_NE(internet, nullptr);
    EXPECT_STREQ(internet->label, "internet");
    EXPECT_STREQ(internet->parent->label, "dod");
    EXPECT_STREQ(internet->parent->parent->label, "org");
    EXPECT_EQ(internet->parent->parent->parent, iso);
    EXPECT_EQ(internet->type, MIB_TYPE_OTHER);
}

TEST(MibParser, GivesEachObjectTheTypeOfItsSyntax)
{
    // Textual conventions resolve to their base type and pass on their enumerations, as copied
    // takes Status's. Size and range constraints do not change the type. SEQUENCE OF, an unknown
    // syntax name such as IfEntry, and OBJECTIDENTIFIER written as one word give MIB_TYPE_OTHER.
    ParsedTree parsed(std::string(kRoots) + R"(
DisplayString ::= OCTET STRING
Status ::= INTEGER { up(1), down(2) }
Mapped ::= TEXTUAL-CONVENTION
    DISPLAY-HINT "d"
    STATUS current
    DESCRIPTION "A convention."
    SYNTAX Counter64
t OBJECT IDENTIFIER ::= { enterprises 9 }
ifTable OBJECT IDENTIFIER ::= { t 20 }
ifEntry OBJECT-TYPE SYNTAX IfEntry ACCESS not-accessible STATUS mandatory INDEX { ifIndex } ::= { ifTable 1 }
name OBJECT-TYPE SYNTAX DisplayString (SIZE (0..255)) ACCESS read-only STATUS mandatory ::= { t 1 }
state OBJECT-TYPE SYNTAX INTEGER { up(1), down(2), testing(3) } ACCESS read-only STATUS mandatory ::= { t 2 }
copied OBJECT-TYPE SYNTAX Status MAX-ACCESS read-write STATUS current ::= { t 3 }
ranged OBJECT-TYPE SYNTAX INTEGER (0..65535) ACCESS read-only STATUS mandatory ::= { t 4 }
big OBJECT-TYPE SYNTAX Mapped UNITS "bytes" MAX-ACCESS read-only STATUS current ::= { t 5 }
flags OBJECT-TYPE SYNTAX BIT STRING { a(0), b(1) } MAX-ACCESS read-only STATUS current ::= { t 6 }
addr OBJECT-TYPE SYNTAX NetworkAddress ACCESS read-only STATUS mandatory ::= { t 7 }
table OBJECT-TYPE SYNTAX SEQUENCE OF IfEntry ACCESS not-accessible STATUS mandatory ::= { t 8 }
id OBJECTIDENTIFIER ::= { t 9 }
u OBJECT-TYPE SYNTAX UInteger32 MAX-ACCESS read-only STATUS current DESCRIPTION "u" REFERENCE "r"
    DEFVAL { 7 } ::= { t 10 }
)");

    const struct
    {
        oid last;
        const char* label;
        int type;
        const char* enums;
    } cases[] = {
        {1, "name", MIB_TYPE_OCTETSTR, ""},
        {2, "state", MIB_TYPE_INTEGER, "up(1) down(2) testing(3) "},
        {3, "copied", MIB_TYPE_INTEGER, "up(1) down(2) "},
        {4, "ranged", MIB_TYPE_INTEGER, ""},
        {5, "big", MIB_TYPE_COUNTER64, ""},
        {6, "flags", MIB_TYPE_BITSTRING, "a(0) b(1) "},
        {7, "addr", MIB_TYPE_IPADDR, ""},
        {8, "table", MIB_TYPE_OTHER, ""},
        {9, "id", MIB_TYPE_OTHER, ""},
        {10, "u", MIB_TYPE_UINTEGER, ""},
    };
    for (const auto& test : cases)
    {
        tree* node = parsed.Find({1, 3, 6, 1, 4, 1, 9, test.last});
        ASSERT_NE(node, nullptr) << test.label;
        EXPECT_STREQ(node->label, test.label);
        EXPECT_EQ(node->type, test.type) << test.label;
        EXPECT_EQ(EnumText(node->enums), test.enums) << test.label;
    }
    tree* entry = parsed.Find({1, 3, 6, 1, 4, 1, 9, 20, 1});
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->label, "ifEntry");
    EXPECT_EQ(entry->type, MIB_TYPE_OTHER);
}

TEST(MibParser, PlacesSiblingsInReverseOrderOfDefinition)
{
    ParsedTree parsed(std::string(kRoots) + "a OBJECT IDENTIFIER ::= { enterprises 1 }\n"
                                            "b OBJECT IDENTIFIER ::= { enterprises 2 }\n"
                                            "c OBJECT IDENTIFIER ::= { enterprises 3 }\n");
    tree* enterprises = parsed.Find({1, 3, 6, 1, 4, 1});
    ASSERT_NE(enterprises, nullptr);
    // Each new child goes to the front of its parent's children, so the last defined comes first.
    EXPECT_EQ(ChildLabels(enterprises), "c b a");
}

// A second definition of a name stops the first one's node from taking the children defined before the
// second, when the second one's parent falls into the name's bucket ("ba" sums as "ab"); those children go
// under the second definition's node instead.
TEST(MibParser, ASecondDefinitionKeepsTheChildrenDefinedBeforeIt)
{
    ParsedTree parsed(std::string(kRoots) + "ba OBJECT IDENTIFIER ::= { enterprises 1 }\n"
                                            "ab OBJECT IDENTIFIER ::= { enterprises 2 }\n"
                                            "c OBJECT IDENTIFIER ::= { ab 1 }\n"
                                            "ab OBJECT IDENTIFIER ::= { ba 3 }\n"
                                            "d OBJECT IDENTIFIER ::= { ab 2 }\n");
    tree* enterprises = parsed.Find({1, 3, 6, 1, 4, 1});
    ASSERT_NE(enterprises, nullptr);
    // The second ab went under ba as subid 3, so enterprises keeps only the first ab and ba.
    EXPECT_EQ(ChildLabels(enterprises), "ab ba");
    tree* first = parsed.Find({1, 3, 6, 1, 4, 1, 2});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ChildLabels(first), "d");
    tree* second = parsed.Find({1, 3, 6, 1, 4, 1, 1, 3});
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->label, "ab");
    EXPECT_EQ(ChildLabels(second), "c");
}

TEST(MibParser, ReadsModulesCommentsAndTheOtherDefinitions)
{
    // The module header is skipped up to ";". A "--" comment runs to the end of its line, so the
    // "{", "::=" and quote inside it are ignored. Each macro kind with a ::= value still creates a
    // node under test.
    ParsedTree parsed(std::string(kRoots) + R"(
TEST-MIB DEFINITIONS ::= BEGIN
IMPORTS enterprises, OBJECT-TYPE FROM SNMPv2-SMI;   -- the header is skipped up to ";"
test MODULE-IDENTITY
    LAST-UPDATED "9901010000Z" ORGANIZATION "o" CONTACT-INFO "c" DESCRIPTION "d"
    ::= { enterprises 5 }
Entry ::= SEQUENCE { x INTEGER, y OCTET STRING }
group OBJECT-GROUP OBJECTS { x } STATUS current DESCRIPTION "g" ::= { test 1 }
trap NOTIFICATION-TYPE OBJECTS { x } STATUS current DESCRIPTION "n" ::= { test 2 }
compliance MODULE-COMPLIANCE STATUS current MODULE MANDATORY-GROUPS { group } ::= { test 3 }
x OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only -- a comment { ::= "
    STATUS current ::= { test 4 }
END
)");
    tree* test = parsed.Find({1, 3, 6, 1, 4, 1, 5});
    ASSERT_NE(test, nullptr);
    EXPECT_STREQ(test->label, "test");
    EXPECT_EQ(ChildLabels(test), "x compliance trap group");
}

TEST(MibParser, ErrorsNameTheMessageAndTheLine)
{
    const std::string roots = kRoots;
    // r is the number of lines in kRoots. Definitions appended after it report their line as r
    // plus their own line.
    const int r = LineCount(roots);
    const struct
    {
        std::string text;
        std::string message;
    } cases[] = {
        {"END\n", "Error, end before start of MIB.: On or around line 1"},
        {"A DEFINITIONS ::= BEGIN ;\nB DEFINITIONS ::= BEGIN ;\n",
         "Error, nested MIBS.: On or around line 2"},
        {"\nSYNTAX INTEGER\n", "SYNTAX(is a reserved word): On or around line 2"},
        {"g NOTIFICATION-GROUP NOTIFICATIONS { t } ::= { x 1 }\n",
         "Bad operator(NOTIFICATION-GROUP): On or around line 1"},
        {"x OBJECT IDENTIFIER { iso 3 }\n", "Bad format({): On or around line 1"},
        {"x OBJECT IDENTIFIER ::= { }\n", "Bad object identifier: On or around line 1"},
        {"x OBJECT IDENTIFIER ::= { y }\n", "Missing end of oid: On or around line 1"},
        {"x OBJECT IDENTIFIER ::= iso 3\n", "Expected \"{\"(iso): On or around line 1"},
        {"x OBJECT IDENTIFIER ::= { iso \"3\" }\n", "Not valid for object identifier(): On or around line 1"},
        {"x OBJECT IDENTIFIER ::= { iso\n", "Not valid for object identifier(EOF): On or around line 2"},
        {"x OBJECT IDENTIFIER ::= { iso org(x) 1 }\n", "Expected a number(x): On or around line 1"},
        {"x OBJECT IDENTIFIER ::= { iso org(3 1 }\n",
         "Unexpected a closing parenthesis(1): On or around line 1"},
        {"x OBJECT IDENTIFIER ::= { iso org }\n", "Warning: This entry is pretty silly: On or around line 1"},
        {"x OBJECT IDENTIFIER ::= { 1 3 }\n", "Bad parse of object id: On or around line 1"},
        {"x OBJECT-TYPE ACCESS\n", "Bad format for OBJECT TYPE(ACCESS): On or around line 1"},
        {"x OBJECT-TYPE SYNTAX read-only\n", "Bad syntax(read-only): On or around line 1"},
        {"x OBJECT-TYPE SYNTAX OCTET STRING (0..3)\n", "Bad syntax(0..3): On or around line 1"},
        {"x OBJECT-TYPE SYNTAX INTEGER (1 | 2)\n", "Bad syntax(|): On or around line 1"},
        {"x OBJECT-TYPE SYNTAX INTEGER { up 1 }\n", "Expected \"(\"(1): On or around line 1"},
        {"x OBJECT-TYPE SYNTAX INTEGER { up(-1) }\n", "Expected integer(-1): On or around line 1"},
        {"x OBJECT-TYPE SYNTAX INTEGER { up(1 }\n", "Expected \")\"(}): On or around line 1"},
        {"x OBJECT-TYPE SYNTAX INTEGER { up(1),\n", "Expected \"}\"(EOF): On or around line 2"},
        {"x OBJECT-TYPE SYNTAX INTEGER UNITS x\n", "Bad DESCRIPTION(x): On or around line 1"},
        {"x OBJECT-TYPE SYNTAX INTEGER STATUS current\n", "Should be ACCESS(STATUS): On or around line 1"},
        {"x OBJECT-TYPE SYNTAX INTEGER ACCESS readable\n", "Bad access type(readable): On or around line 1"},
        {"x OBJECT-TYPE SYNTAX INTEGER ACCESS read-only ::=\n", "Should be STATUS(::=): On or around line 1"},
        {"x OBJECT-TYPE SYNTAX INTEGER ACCESS read-only STATUS gone\n",
         "Bad status(gone): On or around line 1"},
        {"x OBJECT-TYPE SYNTAX INTEGER ACCESS read-only STATUS current DESCRIPTION x\n",
         "Bad DESCRIPTION(x): On or around line 1"},
        {"x OBJECT-TYPE SYNTAX INTEGER ACCESS read-only STATUS current INDEX x\n",
         "Bad Object Identifier(x): On or around line 1"},
        {"x OBJECT-TYPE SYNTAX INTEGER ACCESS read-only STATUS current\nDISPLAY-HINT \"d\"\n",
         "Bad format of optional clauses(DISPLAY-HINT): On or around line 2"},
        {"x OBJECT-TYPE SYNTAX INTEGER ACCESS read-only STATUS current ::= { t }\n",
         "No end to oid: On or around line 1"},
        {"x MODULE-COMPLIANCE STATUS current\nMODULE\n",
         "Bad parse of module compliance: On or around line 3"},
        {"x MODULE-IDENTITY LAST-UPDATED \"1\"", "Bad parse of module identity: On or around line 1"},
        {"x OBJECT-GROUP OBJECTS { a }", "Bad parse of object group: On or around line 1"},
        {"x NOTIFICATION-TYPE DESCRIPTION 7", "Bad DESCRIPTION(7): On or around line 1"},
        {"x NOTIFICATION-TYPE OBJECTS { a }", "Bad parse of notification definition: On or around line 1"},
        {"T ::= SEQUENCE { a INTEGER,\n", "Expected \"}\"(EOF): On or around line 2"},
        {"T ::= Other\n", "Textual convention doesn't map to real type.(Other): On or around line 1"},
        {"T ::= TEXTUAL-CONVENTION STATUS current\n",
         "Textual convention doesn't map to real type.(EOF): On or "
         "around line 2"},
        {"-- nothing but a comment\n", "Mib table is bad: On or around line 2"},
        {"x OBJECT IDENTIFIER ::= { iso " + std::string(64, 'a') + " }\n",
         "Name too long(" + std::string(63, 'a') + "): On or around line 1"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ParseError(test.text), test.message) << test.text;

    // After the first definition a group that is cut short names the other text.
    EXPECT_EQ(ParseError(roots + "x OBJECT-GROUP OBJECTS { a }"),
              "Bad parse of objectgroup: On or around line " + std::to_string(r + 1));
}

TEST(MibParser, RefusesLongObjectIdentifiersAndTooManyConventions)
{
    // "iso" and 31 labelled elements make 32; one more is refused.
    std::string value = "x OBJECT IDENTIFIER ::= { iso";
    // iso plus n1(1) to n31(31) make 32 elements, the most accepted, so the bare 32 is the 33rd
    // and is refused.
    for (int i = 1; i < 32; ++i)
        value += " n" + std::to_string(i) + "(" + std::to_string(i) + ")";
    EXPECT_EQ(ParseError(value + " }\n"), "");
    EXPECT_EQ(ParseError(value + " 32 }\n"),
              "Too many elements in object identifier(32): On or around line 1");

    std::string conventions;
    for (int i = 0; i <= 128; ++i)
        conventions += "T" + std::to_string(i) + " ::= INTEGER\n";
    EXPECT_EQ(ParseError(conventions), "No more textual conventions possible.: On or around line 129");
}

TEST(MibParser, ListsTheDefinitionsThatCannotBeLinked)
{
    // Nodes whose parents never link under iso are listed, the last defined first, each with its
    // value and a number in parentheses.
    EXPECT_EQ(ParseError("a OBJECT IDENTIFIER ::= { nowhere 1 }\n"
                         "b OBJECT-TYPE SYNTAX INTEGER ACCESS read-only STATUS mandatory ::= { a 2 }\n"),
              "The mib description doesn't seem to be consistent.\n"
              "Some nodes couldn't be linked under the \"iso\" tree.\n"
              "these nodes are left:\n"
              "b ::= { a 2 } (40)\n"
              "a ::= { nowhere 1 } (0)\n");
}

TEST(MibParser, CountsLinesFromOneInEveryParse)
{
    // The same text run twice gives the same line, so the line counter restarts at 1 in every
    // parse.
    EXPECT_EQ(ParseError("\n\nEND\n"), "Error, end before start of MIB.: On or around line 3");
    EXPECT_EQ(ParseError("\n\nEND\n"), "Error, end before start of MIB.: On or around line 3");
}

TEST(MibParser, ReadReturnsNullForAFileThatCannotBeOpened)
{
    testkit::TemporaryDirectory directory;
    CMIB mib;
    EXPECT_EQ(mib.Read((directory / "missing.txt").c_str()), nullptr);

    // A CRLF line ending is accepted.
    testkit::WriteFileBytes(directory / "x.txt", "x OBJECT IDENTIFIER ::= { iso 5 }\r\n");
    tree* root = mib.Read((directory / "x.txt").c_str());
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->first_child->label, "x");
    // The test frees the tree that Read returned.
    CMIB::DeleteTree(root);
}

} // namespace
