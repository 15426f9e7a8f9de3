/*
 * Emulates the Windows global-memory and clipboard calls inside the process. GlobalAlloc hands out
 * byte blocks whose handles are checked against a registry before use. The clipboard keeps a map
 * from format to block handle and frees a block when its format is replaced or the clipboard is
 * emptied. When a QApplication runs, text formats are mirrored to the Qt desktop clipboard, reads
 * of text prefer the desktop's text, and a change made there by anything else drops every stored
 * format. Empty, Set and Get fail unless OpenClipboard was called first and CloseClipboard not
 * yet.
 */
#include "platform/ui/clipboard.h"
#include "platform/ui/uiinternal.h"

#include <QApplication>
#include <QClipboard>

#include <cstring>
#include <map>
#include <set>

namespace
{
struct GlobalBlock
{
    std::vector<BYTE> data;
    int locks = 0;
};

std::set<GlobalBlock*>& Blocks()
{
    // Allocated on the heap and never destroyed, so handle lookups still work while other static
    // objects are destroyed.
    static auto* blocks = new std::set<GlobalBlock*>;
    return *blocks;
}

GlobalBlock* BlockOf(HGLOBAL hMem)
{
    auto* block = static_cast<GlobalBlock*>(hMem);
    // Unknown or freed handles give nullptr, so the Global functions fail on them instead of
    // touching memory.
    return Blocks().count(block) ? block : nullptr;
}

struct ClipboardState
{
    bool open = false;
    HWND openedBy = nullptr;
    HWND owner = nullptr;
    std::map<UINT, HGLOBAL> data; // in the order formats are numbered
    // Set while this code writes the desktop clipboard, so the dataChanged signal from its own
    // write does not wipe the stored formats.
    bool settingText = false;
    bool watching = false;
};

ClipboardState& Clipboard()
{
    static auto* state = new ClipboardState;
    return *state;
}

std::map<UINT, std::string>& FormatNames()
{
    static auto* names = new std::map<UINT, std::string>;
    return *names;
}

bool DesktopClipboard()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void FreeAll()
{
    for (auto& [format, handle] : Clipboard().data)
        GlobalFree(handle);
    Clipboard().data.clear();
}

// Another program (or a widget) replacing the desktop's clipboard replaces
// the whole contents, as a copy elsewhere does on Windows.
void WatchDesktopClipboard()
{
    ClipboardState& state = Clipboard();
    if (state.watching || !DesktopClipboard())
        return;
    state.watching = true;
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, qApp,
                     []
                     {
                         ClipboardState& current = Clipboard();
                         if (current.settingText)
                             return;
                         FreeAll();
                         current.owner = nullptr;
                     });
}

HGLOBAL TextBlock(const CString& text)
{
    // One extra byte holds the terminating NUL; a five-character text takes a six-byte block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(text.GetLength()) + 1);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    std::memcpy(bytes, static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength()) + 1);
    GlobalUnlock(block);
    return block;
}

CString BlockText(HGLOBAL hMem)
{
    GlobalBlock* block = BlockOf(hMem);
    if (block == nullptr || block->data.empty())
        return CString();
    auto* begin = reinterpret_cast<const char*>(block->data.data());
    // strnlen is bounded by the block size, so a block without a NUL is not read past its end.
    size_t length = strnlen(begin, block->data.size());
    return CString(begin, static_cast<int>(length));
}

bool IsText(UINT format)
{
    return format == CF_TEXT || format == CF_OEMTEXT;
}
} // namespace

HGLOBAL GlobalAlloc(UINT, SIZE_T dwBytes)
{
    // Requests over 2^31 bytes fail with ERROR_NOT_ENOUGH_MEMORY; the flags are ignored, and
    // blocks start zero-filled.
    if (dwBytes > (static_cast<SIZE_T>(1) << 31))
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto* block = new GlobalBlock;
    block->data.assign(dwBytes, 0);
    Blocks().insert(block);
    return block;
}

LPVOID GlobalLock(HGLOBAL hMem)
{
    GlobalBlock* block = BlockOf(hMem);
    if (block == nullptr)
        return nullptr;
    ++block->locks;
    // A zero-size block still counts the lock but returns no pointer.
    return block->data.empty() ? nullptr : block->data.data(); // a zero-size block has no bytes
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    GlobalBlock* block = BlockOf(hMem);
    if (block == nullptr || block->locks == 0)
        return FALSE;
    --block->locks;
    // Nonzero while other locks remain; FALSE once the last lock is released or when the block was
    // not locked.
    return block->locks > 0;
}

SIZE_T GlobalSize(HGLOBAL hMem)
{
    GlobalBlock* block = BlockOf(hMem);
    return block != nullptr ? block->data.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    GlobalBlock* block = BlockOf(hMem);
    // An unknown handle comes back unchanged to signal failure; success returns nullptr.
    if (block == nullptr)
        return hMem;
    Blocks().erase(block);
    delete block;
    return nullptr;
}

UINT RegisterClipboardFormat(LPCTSTR lpszFormat)
{
    // Formats and registered messages share one table of names.
    UINT format = ::RegisterWindowMessage(lpszFormat);
    // The first name registered for a number is kept.
    if (format != 0 && !FormatNames().count(format))
        FormatNames()[format] = lpszFormat;
    return format;
}

int GetClipboardFormatName(UINT format, LPTSTR lpszFormatName, int cchMaxCount)
{
    auto found = FormatNames().find(format);
    if (found == FormatNames().end() || lpszFormatName == nullptr || cchMaxCount <= 0)
        return 0;
    // Truncates to leave room for the NUL: a ten-character name with cchMaxCount 4 copies three
    // characters and returns 3.
    int length = std::min(static_cast<int>(found->second.size()), cchMaxCount - 1);
    std::memcpy(lpszFormatName, found->second.data(), static_cast<size_t>(length));
    lpszFormatName[length] = '\0';
    return length;
}

BOOL OpenClipboard(HWND hWndNewOwner)
{
    ClipboardState& state = Clipboard();
    // The same window may open the clipboard again; a different one is refused while it is open.
    if (state.open && state.openedBy != hWndNewOwner)
        return FALSE;
    WatchDesktopClipboard();
    state.open = true;
    state.openedBy = hWndNewOwner;
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& state = Clipboard();
    if (!state.open)
        return FALSE;
    state.open = false;
    state.openedBy = nullptr;
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& state = Clipboard();
    if (!state.open)
        return FALSE;
    FreeAll();
    // Emptying makes the window that opened the clipboard its owner.
    state.owner = state.openedBy;
    if (DesktopClipboard())
    {
        state.settingText = true;
        QGuiApplication::clipboard()->clear();
        state.settingText = false;
    }
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    ClipboardState& state = Clipboard();
    if (!state.open || uFormat == 0)
        return nullptr;
    auto existing = state.data.find(uFormat);
    // The clipboard takes the handle. An earlier block for the format is freed unless it is the
    // same handle.
    if (existing != state.data.end() && existing->second != hMem)
        GlobalFree(existing->second);
    state.data[uFormat] = hMem;
    if (IsText(uFormat) && DesktopClipboard())
    {
        state.settingText = true;
        // Both CF_TEXT and CF_OEMTEXT are sent to the desktop as text, but each is stored under
        // its own format.
        QGuiApplication::clipboard()->setText(ui_detail::ToQt(BlockText(hMem)));
        state.settingText = false;
    }
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat)
{
    ClipboardState& state = Clipboard();
    if (!state.open)
        return nullptr;
    if (IsText(uFormat) && DesktopClipboard())
    {
        // The desktop's text wins: a widget or another program may have copied.
        QString text = QGuiApplication::clipboard()->text();
        if (text.isNull() || text.isEmpty())
        {
            // Requests for either text format return the stored CF_TEXT block.
            auto found = state.data.find(CF_TEXT);
            return found != state.data.end() ? found->second : nullptr;
        }
        CString ansi = ui_detail::FromQt(text);
        auto found = state.data.find(CF_TEXT);
        // An unchanged text returns the cached block, so repeated reads give the same handle;
        // changed text replaces it with a fresh block.
        if (found != state.data.end() && BlockText(found->second) == ansi)
            return found->second;
        if (found != state.data.end())
            GlobalFree(found->second);
        HGLOBAL block = TextBlock(ansi);
        state.data[CF_TEXT] = block;
        return block;
    }
    auto found = state.data.find(uFormat);
    return found != state.data.end() ? found->second : nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    if (IsText(format) && DesktopClipboard() && !QGuiApplication::clipboard()->text().isEmpty())
        return TRUE;
    // A CF_OEMTEXT query checks for a stored CF_TEXT block.
    return Clipboard().data.count(IsText(format) ? CF_TEXT : format) != 0;
}

int CountClipboardFormats()
{
    int count = static_cast<int>(Clipboard().data.size());
    // Desktop text not yet cached as CF_TEXT adds one format to the count.
    if (!Clipboard().data.count(CF_TEXT) && IsClipboardFormatAvailable(CF_TEXT))
        ++count;
    return count;
}

UINT EnumClipboardFormats(UINT format)
{
    std::set<UINT> formats;
    for (const auto& [present, handle] : Clipboard().data)
        formats.insert(present);
    if (IsClipboardFormatAvailable(CF_TEXT))
        formats.insert(CF_TEXT);
    // Returns the next format above the given one: with CF_TEXT and a registered format R present,
    // 0 gives CF_TEXT, CF_TEXT gives R, and R gives 0.
    auto next = formats.upper_bound(format);
    return next != formats.end() ? *next : 0;
}

HWND GetClipboardOwner()
{
    return Clipboard().owner;
}

HWND GetOpenClipboardWindow()
{
    return Clipboard().open ? Clipboard().openedBy : nullptr;
}
