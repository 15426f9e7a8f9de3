/*
 * Escapes text for HTML by walking its bytes up to the terminating NUL and appending each one, or
 * its character reference for the five special characters, to a new string that is then returned.
 */
#include "common/htmlescape.h"

std::string HtmlEscape(const char* text)
{
    std::string escaped;
    if (text == nullptr)
        return escaped;
    for (const char* c = text; *c != '\0'; ++c)
    {
        switch (*c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += *c;
        }
    }
    return escaped;
}
