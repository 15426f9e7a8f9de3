// Helpers of the MIB tests: parsing texts into trees, finding nodes and listing what they hold.
#pragma once

#include "netmgmt/tests/test_support.h"

#include <initializer_list>
#include <string>

// The SMI nodes down to "enterprises", for texts that define objects under them.
inline constexpr const char* kRoots = "org OBJECT IDENTIFIER ::= { iso 3 }\n"
                                      "dod OBJECT IDENTIFIER ::= { org 6 }\n"
                                      "internet OBJECT IDENTIFIER ::= { dod 1 }\n"
                                      "private OBJECT IDENTIFIER ::= { internet 4 }\n"
                                      "enterprises OBJECT IDENTIFIER ::= { private 1 }\n";

inline int LineCount(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

// The node of the identifier in the chain of top-level nodes, or NULL.
inline tree* FindByIdentifier(tree* list, std::initializer_list<oid> identifier)
{
    tree* node = nullptr;
    for (oid subid : identifier)
    {
        node = nullptr;
        for (tree* candidate = list; candidate != nullptr; candidate = candidate->next_sibling)
            if (candidate->subid == subid)
                node = candidate;
        if (node == nullptr)
            return nullptr;
        list = node->first_child;
    }
    return node;
}

// "label(value) " for each entry in order.
inline std::string EnumText(const enum_list* entry)
{
    std::string text;
    for (; entry != nullptr; entry = entry->next)
        text += std::string(entry->label) + "(" + std::to_string(entry->value) + ") ";
    return text;
}

// The labels of a node's children in order, separated by blanks.
inline std::string ChildLabels(const tree* node)
{
    std::string text;
    for (const tree* child = node->first_child; child != nullptr; child = child->next_sibling)
        text += (text.empty() ? "" : " ") + std::string(child->label);
    return text;
}

// A parsed text's tree, freed with the object; a parse error fails the test.
class ParsedTree
{
public:
    explicit ParsedTree(const std::string& text)
    {
        try
        {
            m_root = read_mib_text(text);
        }
        catch (CSNMPException* e)
        {
            ADD_FAILURE() << static_cast<const char*>(e->m_strMessage);
            e->Delete();
        }
    }
    ~ParsedTree() { CMIB::DeleteTree(m_root); }
    ParsedTree(const ParsedTree&) = delete;
    ParsedTree& operator=(const ParsedTree&) = delete;

    tree* Root() const { return m_root; }
    tree* Find(std::initializer_list<oid> identifier) const { return FindByIdentifier(m_root, identifier); }
    // Hands the tree over to the caller.
    tree* Release()
    {
        tree* root = m_root;
        m_root = nullptr;
        return root;
    }

private:
    tree* m_root = nullptr;
};

// The message of the parse's exception (code 5), or "" when the text parses.
inline std::string ParseError(const std::string& text)
{
    try
    {
        CMIB::DeleteTree(read_mib_text(text));
    }
    catch (CSNMPException* e)
    {
        std::string message = static_cast<const char*>(e->m_strMessage);
        EXPECT_EQ(e->m_nCode, 5) << message;
        e->Delete();
        return message;
    }
    return "";
}
