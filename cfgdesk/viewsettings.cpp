/*
 * Reads and writes the list-layout keyword file. A WordReader splits the text into upper-cased
 * words, and ParseViewSettings walks them as statements: VERSION 1 comes first, then SORT, COLUMN
 * and CURRENT statements in any order, each applied to the CViewSettings as soon as it is read.
 * FormatViewSettings produces text in the form the parser accepts. ReadViewSettingsFile reads at
 * most one byte over the size limit and falls back to the defaults on any read or parse failure,
 * so the caller gets either the whole file or the defaults. WriteViewSettingsFile hands the
 * formatted text to a save file and commits it only after every byte has been written.
 */
#include "cfgdesk/viewsettings.h"

#include "platform/afx/afxpath.h"
#include "platform/afx/afxsave.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace cfgdesk
{
// Indexed by logical column. ColumnOfKey maps a file key to its index here and FormatViewSettings
// writes the keys in this order, so reordering the array changes which column a stored width or
// flag belongs to.
const char* const kViewColumnKeys[kViewColumnCount] = {"CURRENT",    "SELECTED",   "ROUTER",     "CONFIG",
                                                       "HW_TYPE",    "SW_LICENSE", "SW_VERSION", "IP_ADDRESS",
                                                       "HW_ADDRESS", "DATE",       "FILENAME"};

namespace
{
// Copied by the constructor, in the same column order as kViewColumnKeys.
constexpr int kDefaultWidths[kViewColumnCount] = {32, 32, 100, 100, 140, 70, 70, 100, 130, 70, 150};
// Columns 0 to 4 are always shown: the list's text look-up expects them at
// positions 0 to 4.
constexpr int kAlwaysShown = 5;

// The words of the file: runs of characters that are neither control
// characters nor white space, upper-cased.
class WordReader
{
public:
    explicit WordReader(std::string_view text) : m_text(text) {}

    // FALSE at the end of the text.
    bool Next(std::string& rWord)
    {
        // Separators before the word are skipped first, so runs of spaces, tabs or CR LF pairs
        // count as a single break.
        while (m_pos < m_text.size() && IsSeparator(m_text[m_pos]))
            ++m_pos;
        // rWord is left unchanged when only separators remain.
        if (m_pos >= m_text.size())
            return false;
        rWord.clear();
        while (m_pos < m_text.size() && !IsSeparator(m_text[m_pos]))
        {
            char c = m_text[m_pos++];
            // Only ASCII a to z are upper-cased, so "yes" matches "YES". Bytes above 0x7F pass
            // through unchanged and never match a keyword.
            rWord += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        return true;
    }

private:
    static bool IsSeparator(char c)
    {
        unsigned char u = static_cast<unsigned char>(c);
        // Everything below 0x20 counts as a separator, including tab, CR and LF. A statement may
        // therefore span lines, and line ends carry no meaning.
        return u < 0x20 || u == 0x7F || u == ' ';
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

// An optional sign and one to nine decimal digits (a sign alone is no
// number); nothing else.
bool ParseNumber(const std::string& word, int& rValue)
{
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        negative = word[i++] == '-';
    // The nine-digit limit keeps value * 10 + digit within int, since 999999999 is below
    // 2147483647. For example, "+" fails here because i equals the size, and "1234567890" fails
    // because it has ten digits.
    if (i == word.size() || word.size() - i > 9)
        return false;
    int value = 0;
    for (; i < word.size(); ++i)
    {
        if (word[i] < '0' || word[i] > '9')
            return false;
        value = value * 10 + (word[i] - '0');
    }
    // rValue is written only on success, so a failed parse leaves the caller's value as it was.
    rValue = negative ? -value : value;
    return true;
}

int ColumnOfKey(const std::string& word)
{
    for (int c = 0; c < kViewColumnCount; ++c)
        if (word == kViewColumnKeys[c])
            return c;
    // Keys are compared after upper-casing, so "current" in the file finds column 0. An unknown
    // key gives -1, which the caller treats as an invalid file.
    return -1;
}

// YES or NO.
bool ParseYesNo(const std::string& word, BOOL& rValue)
{
    if (word == "YES")
        rValue = TRUE;
    else if (word == "NO")
        rValue = FALSE;
    else
        return false;
    return true;
}

bool Expect(WordReader& reader, std::string& rWord, const char* expected)
{
    // rWord holds the word that was read even when it does not match; this is false when the text
    // has ended.
    return reader.Next(rWord) && rWord == expected;
}
} // namespace

CViewSettings::CViewSettings() : currentOnly(FALSE), sortColumn(2)
{
    for (int c = 0; c < kViewColumnCount; ++c)
    {
        widths[c] = kDefaultWidths[c];
        // Columns 0 to 4 start shown, matching the parser's rule that these columns may never be
        // hidden.
        shown[c] = c < kAlwaysShown;
    }
}

// Every width and shown flag is compared, then the filter and the sort column; any single
// difference makes the settings unequal.
bool CViewSettings::operator==(const CViewSettings& other) const
{
    for (int c = 0; c < kViewColumnCount; ++c)
        if (widths[c] != other.widths[c] || shown[c] != other.shown[c])
            return false;
    return currentOnly == other.currentOnly && sortColumn == other.sortColumn;
}

BOOL ParseViewSettings(std::string_view text, CViewSettings& rSettings)
{
    // The size is checked before any word is read. ReadViewSettingsFile passes up to one byte over
    // the limit, so a larger file fails here.
    if (text.size() > kViewSettingsMaxSize)
        return FALSE;
    WordReader reader(text);
    std::string word;
    // The version is compared as text, so "01" or "1.0" is rejected.
    if (!Expect(reader, word, "VERSION") || !Expect(reader, word, "1"))
        return FALSE;

    // Statements may repeat, and later ones overwrite earlier values; two SORT COLUMN statements
    // leave the last one. Fields that no statement mentions keep the value rSettings already held.
    while (reader.Next(word))
    {
        if (word == "SORT")
        {
            int column = 0;
            if (!Expect(reader, word, "COLUMN") || !reader.Next(word))
                return FALSE;
            // A sign alone reads as column 0.
            if (word == "+" || word == "-")
                column = 0;
            else if (!ParseNumber(word, column))
                return FALSE;
            // A negative number parses but fails here; for example, "SORT COLUMN -3" makes the
            // whole file invalid.
            if (column < 0 || column >= kViewColumnCount)
                return FALSE;
            rSettings.sortColumn = column;
        }
        else if (word == "COLUMN")
        {
            if (!reader.Next(word))
                return FALSE;
            const bool isWidth = word == "WIDTH";
            // For example, "COLUMN WIDTH ROUTER 100" gives isWidth true, column 2 and width 100.
            if (!isWidth && word != "ENABLED")
                return FALSE;
            if (!reader.Next(word))
                return FALSE;
            int column = ColumnOfKey(word);
            if (column < 0 || !reader.Next(word))
                return FALSE;
            if (isWidth)
            {
                int width = 0;
                if (!ParseNumber(word, width) || width < 0 || width > kViewColumnMaxWidth)
                    return FALSE;
                rSettings.widths[column] = width;
            }
            else
            {
                BOOL bShown = FALSE;
                // Hiding one of columns 0 to 4 is invalid; for example, "COLUMN ENABLED CONFIG NO"
                // gives column 3, which is below 5, so the result is FALSE. Showing those columns
                // is accepted.
                if (!ParseYesNo(word, bShown) || (column < kAlwaysShown && !bShown))
                    return FALSE;
                rSettings.shown[column] = bShown;
            }
        }
        else if (word == "CURRENT")
        {
            // ParseYesNo writes currentOnly directly, and only when the last word is YES or NO.
            if (!Expect(reader, word, "LOAD") || !Expect(reader, word, "ONLY") || !reader.Next(word) ||
                !ParseYesNo(word, rSettings.currentOnly))
                return FALSE;
        }
        else
            return FALSE;
    }
    return TRUE;
}

CString FormatViewSettings(const CViewSettings& settings)
{
    CString text;
    CString line;
    // Together with the extra CR LF, this gives "VERSION 1" followed by a blank line, as in the
    // documented layout.
    line.Format("%s %d\r\n", "VERSION", 1);
    text += line + "\r\n";
    line.Format("%s %s %d\r\n", "SORT", "COLUMN", settings.sortColumn);
    text += line;
    line.Format("%s %s %s %s\r\n", "CURRENT", "LOAD", "ONLY", settings.currentOnly ? "YES" : "NO");
    text += line + "\r\n";
    for (int c = 0; c < kViewColumnCount; ++c)
    {
        line.Format("%s %s %s %s\r\n", "COLUMN", "ENABLED", kViewColumnKeys[c],
                    settings.shown[c] ? "YES" : "NO");
        text += line;
        line.Format("%s %s %s %d\r\n", "COLUMN", "WIDTH", kViewColumnKeys[c], settings.widths[c]);
        text += line;
    }
    return text;
}

BOOL ReadViewSettingsFile(const CString& strPath, CViewSettings& rSettings)
{
    BOOL bRead = FALSE;
    // A missing or unopenable file leaves bRead FALSE, which leads to the defaults below.
    if (FILE* file = std::fopen(AfxResolvePath(strPath), "rb"))
    {
        // One byte more than the largest file, so that a larger one shows.
        std::vector<char> bytes(kViewSettingsMaxSize + 1);
        // A single fread of up to kViewSettingsMaxSize + 1 bytes; a short count is accepted as the
        // whole file.
        size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
        // The error flag is read before fclose, because the stream can no longer be queried after
        // it is closed.
        bool failed = std::ferror(file) != 0;
        std::fclose(file);
        if (!failed)
            bRead = ParseViewSettings(std::string_view(bytes.data(), size), rSettings);
    }
    // A failed parse may already have changed some fields, so the whole object is replaced by the
    // defaults.
    if (!bRead)
        rSettings = CViewSettings();
    return bRead;
}

BOOL WriteViewSettingsFile(const CString& strPath, const CViewSettings& settings)
{
    CString text = FormatViewSettings(settings);
    CAfxSaveFile save;
    // A nonzero result from Open is failure, and nothing is written.
    if (save.Open(AfxResolvePath(strPath), FALSE) != 0)
        return FALSE;
    const char* data = text;
    size_t left = static_cast<size_t>(text.GetLength());
    while (left > 0)
    {
        // write may accept fewer bytes than asked, so the loop resumes from the first unwritten
        // byte. EINTR is retried, and any other error or a zero count returns FALSE without
        // calling Commit.
        ssize_t written = ::write(save.GetDescriptor(), data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return FALSE;
        data += written;
        left -= static_cast<size_t>(written);
    }
    // TRUE only when Commit reports 0.
    return save.Commit() == 0;
}
} // namespace cfgdesk
