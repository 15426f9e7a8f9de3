// The node parameter of a live run: node name, user, password and the list of
// tracepoints, and which transport the node name asks for.
#include "oxet/engine/oxet_internal.h"

#include <cctype>
#include <cstring>

namespace
{

enum class Part
{
    Node,
    User,
    Password,
    Colon,
    Tracepoints,
    Done,
};

bool IsWhite(char character)
{
    return std::isspace(static_cast<unsigned char>(character)) != 0;
}

} // namespace

// Splits the text in place by writing terminators into it. Fields are separated by blanks, '/' or
// '"'. A ':' ends the fields and starts the tracepoints, which run to a closing quote or to the
// end. Any output left unset points at the text's terminator, which is an empty string. Returns 0
// for two or more colons, or for no colon with a node of exactly one dot that starts with a digit,
// and 1 otherwise.
int node_string_parse(char* text, char** node, char** user, char** password, char** tracepoints)
{
    char* end = text + std::strlen(text);
    *node = *user = *password = *tracepoints = end;

    // The colons are counted first because parsing overwrites them.
    int colons = 0;
    for (const char* p = text; *p != '\0'; ++p)
    {
        colons += *p == ':';
    }

    Part part = Part::Node;
    bool started = false;
    int dots = 0;
    for (char* p = text; *p != '\0' && part != Part::Done; ++p)
    {
        char character = *p;
        switch (part)
        {
        case Part::Node:
        case Part::User:
        case Part::Password:
            if (character == ':')
            {
                *p = '\0';
                part = Part::Colon;
                break;
            }
            if (IsWhite(character) || character == '/' || character == '"')
            {
                *p = '\0';
                if (started)
                {
                    started = false;
                    // A separator after a field moves on to the next field. Runs of separators are
                    // skipped because started is false until a field begins again.
                    part = part == Part::Node   ? Part::User
                           : part == Part::User ? Part::Password
                                                : Part::Colon;
                }
                break;
            }
            if (!started)
            {
                started = true;
                (part == Part::Node ? *node : part == Part::User ? *user : *password) = p;
            }
            if (part == Part::Node && character == '.')
            {
                ++dots;
            }
            break;
        case Part::Colon:
            if (character == ':' || character == '"')
            {
                *p = '\0';
            }
            else if (!IsWhite(character))
            {
                *tracepoints = p;
                part = Part::Tracepoints;
            }
            break;
        case Part::Tracepoints:
            if (character == '"')
            {
                *p = '\0';
                part = Part::Done;
            }
            break;
        case Part::Done:
            break;
        }
    }

    // With no node field, *node is the empty terminator, so the digit test fails.
    bool corvane = colons >= 2 ||
                   (colons == 0 && dots == 1 && std::isdigit(static_cast<unsigned char>((*node)[0])) != 0);
    return corvane ? 0 : 1;
}
