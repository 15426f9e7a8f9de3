// The catalogue's resources: its messages, the list's column titles and the
// row images (32 x 16, transparent where they show nothing; each image has a
// mask resource that marks its opaque pixels).
#include "cfgdesk/catalogueids.h"
#include "platform/ui/ui.h"

#include <string>
#include <vector>

namespace
{
// The column titles must sit at IDS_COLUMN_TITLE_FIRST plus the logical column number, because the
// view loads each title as IDS_COLUMN_TITLE_FIRST + nColumn. The second title is a single space.
const AFX_STRING_RESOURCE kStrings[] = {
    {IDS_COLUMN_TITLE_FIRST + 0, "Stat"},
    {IDS_COLUMN_TITLE_FIRST + 1, " "},
    {IDS_COLUMN_TITLE_FIRST + 2, "Router"},
    {IDS_COLUMN_TITLE_FIRST + 3, "Configuration"},
    {IDS_COLUMN_TITLE_FIRST + 4, "Hardware Type"},
    {IDS_COLUMN_TITLE_FIRST + 5, "SW Licence"},
    {IDS_COLUMN_TITLE_FIRST + 6, "SW Version"},
    {IDS_COLUMN_TITLE_FIRST + 7, "IP Address"},
    {IDS_COLUMN_TITLE_FIRST + 8, "HW Address"},
    {IDS_COLUMN_TITLE_FIRST + 9, "Date"},
    {IDS_COLUMN_TITLE_FIRST + 10, "Data File Name"},
    {IDS_BROWSER_TITLE, "Browser"},
    {IDS_CONFIRM_FULL_DELETE,
     "Are you sure you want to fully delete configuration\n\n\t%s\n\nincluding the datafile "
     "and related support files"},
    {IDS_DB_DELETE_ERROR,
     "An error occurred while deleting records from the database.\nQuit application and retry."},
    {IDS_DB_READ_ERROR,
     "An error occurred while reading records from the database.\nQuit application and retry."},
    {IDS_DB_UPDATE_ERROR,
     "An error occurred while updating records in the database.\nQuit application and retry."},
    {IDS_DB_INSERT_ERROR,
     "An error occurred while saving records to the database.\nQuit application and retry"},
    {IDS_CONFIRM_DELETE,
     "Are you sure you want to delete the row with configuration\n\n\t%s\n\nfrom the browser "
     "database?\n\n( Use SHIFT + DELETE to delete the row AND the datafiles )"},
    {IDS_FILE_NOT_OPENED,
     "File %s could not be opened. It does not appear to be a valid Router Configurator data file."},
    {IDS_FILE_NOT_CREATED,
     "File %s could not be created. Check that your disk is not full, and that the name is valid."},
    {IDS_HARDWARE_NOT_SUPPORTED,
     "Router hardware type \"%s\" is not supported. This could be because\nthe "
     "configurator component that created it has been de-installed.\n\nDo you wish to "
     "delete this configuration?\n"},
    {IDS_DATAFILE_MISSING,
     "The datafile associated with this row does not exist:\n\n\t%s\n\nDo you wish to delete "
     "this configuration from the browser database?\n"},
    {ID_ROUTER_COPY, "Copy the selected configuration\nCopy"},
    {ID_ROUTER_DELETE, "Delete the selected configuration\nDelete"},
    {ID_ROUTER_MODIFY_SOFTWARE, "Change the router software of the selected configuration\nModify Software"},
    {ID_ROUTER_RENAME_CONFIGURATION, "Rename the selected configuration\nRename Configuration"},
    {ID_ROUTER_RENAME_ROUTER, "Rename the router of the selected configuration\nRename Router"},
    {ID_ROUTER_USE_BOOTP, "Load the selected configuration at the router's next BOOTP start\nUse BOOTP"},
    {ID_BROWSER_CURRENT_ONLY, "List only the configurations loaded into their routers\nCurrent Only"},
};

// One 32 x 16 row image as XPM lines, drawn on a transparent ground.
class RowPicture
{
public:
    // Starts as 16 rows of 32 spaces. A space is the XPM colour None, so every untouched pixel
    // stays transparent.
    RowPicture() : m_rows(16, std::string(32, ' ')) {}

    // Paints a rectangle clipped only at the right and bottom edges, so x and y must not be
    // negative. For example, Fill(30, 14, 5, 5, c) paints just columns 30–31 of rows 14–15.
    RowPicture& Fill(int x, int y, int cx, int cy, char colour)
    {
        for (int row = y; row < y + cy && row < 16; ++row)
            for (int col = x; col < x + cx && col < 32; ++col)
                m_rows[row][col] = colour;
        return *this;
    }
    RowPicture& Frame(int x, int y, int cx, int cy, char colour)
    {
        // Draws a one-pixel outline as four Fill strips, so it keeps Fill's clipping; the corners
        // are painted twice.
        return Fill(x, y, cx, 1, colour)
            .Fill(x, y + cy - 1, cx, 1, colour)
            .Fill(x, y, 1, cy, colour)
            .Fill(x + cx - 1, y, 1, cy, colour);
    }
    // The mask: black where the picture is opaque, white elsewhere.
    RowPicture Mask() const
    {
        RowPicture mask;
        for (size_t row = 0; row < m_rows.size(); ++row)
            for (size_t col = 0; col < 32; ++col)
                mask.m_rows[row][col] = m_rows[row][col] == ' ' ? 'w' : '.';
        return mask;
    }

    std::vector<std::string> Xpm() const
    {
        // The header gives 32 wide, 16 high, 9 colours and one character per pixel, followed by
        // nine colour lines and then the 16 picture rows. The colour count must match the number
        // of colour lines.
        std::vector<std::string> lines = {"32 16 9 1",   "  c None",    ". c #000000", "w c #FFFFFF",
                                          "g c #808080", "l c #C0C0C0", "G c #30A040", "r c #C03030",
                                          "y c #F0C020", "b c #3C78C8"};
        lines.insert(lines.end(), m_rows.begin(), m_rows.end());
        return lines;
    }

private:
    std::vector<std::string> m_rows;
};

// A status lamp in the left half of the cell.
RowPicture StatusLamp(char colour)
{
    RowPicture picture;
    // A 12 x 10 lamp at (4, 3), filled with the colour and outlined in black. It covers columns
    // 4–15, the left half of the 32-pixel cell.
    picture.Fill(4, 3, 12, 10, colour).Frame(4, 3, 12, 10, '.');
    return picture;
}

// Owns the XPM lines plus a parallel array of their c_str pointers. The pointers stay valid only
// while lines is left unchanged; the stores are function statics, so they outlive every caller.
struct PictureStore
{
    std::vector<std::string> lines;
    std::vector<const char*> pointers;

    explicit PictureStore(const RowPicture& picture) : lines(picture.Xpm())
    {
        for (const std::string& line : lines)
            pointers.push_back(line.c_str());
    }
};

const RowPicture& Picture(UINT nID)
{
    static const RowPicture current = StatusLamp('G');
    static const RowPicture loadable = StatusLamp('b');
    static const RowPicture notLoadable = []
    {
        RowPicture picture = StatusLamp('l');
        // Draws two red diagonals inside the grey lamp. For i = 0 they paint (6, 4) and (13, 4),
        // and for i = 7 they paint (13, 11) and (6, 11), forming an X.
        for (int i = 0; i < 8; ++i)
            picture.Fill(6 + i, 4 + i, 1, 1, 'r').Fill(13 - i, 4 + i, 1, 1, 'r');
        return picture;
    }();
    static const RowPicture selected = []
    {
        RowPicture picture;
        // A yellow 12 x 12 square at (10, 2) with a black outline and a 4 x 6 black block at (14,
        // 5) inside it.
        picture.Fill(10, 2, 12, 12, 'y').Frame(10, 2, 12, 12, '.').Fill(14, 5, 4, 6, '.');
        return picture;
    }();
    static const RowPicture notSelected = []
    {
        RowPicture picture;
        picture.Frame(10, 2, 12, 12, 'g');
        return picture;
    }();
    switch (nID)
    {
    case IDB_ROW_CURRENT:
        return current;
    case IDB_ROW_LOADABLE:
        return loadable;
    case IDB_ROW_NOT_LOADABLE:
        return notLoadable;
    case IDB_ROW_SELECTED:
        return selected;
    default:
        // Any other id, including IDB_ROW_NOT_SELECTED, gets the empty grey frame.
        return notSelected;
    }
}

const char* const* Xpm(UINT nID)
{
    static const PictureStore current(Picture(IDB_ROW_CURRENT));
    static const PictureStore loadable(Picture(IDB_ROW_LOADABLE));
    static const PictureStore notLoadable(Picture(IDB_ROW_NOT_LOADABLE));
    // The three status lamps share one mask built from the current lamp. This works because all
    // three fill the same 12 x 10 rectangle, and the red cross of the not-loadable lamp stays
    // inside it.
    static const PictureStore statusMask(Picture(IDB_ROW_CURRENT).Mask());
    static const PictureStore selected(Picture(IDB_ROW_SELECTED));
    static const PictureStore selectedMask(Picture(IDB_ROW_SELECTED).Mask());
    static const PictureStore notSelected(Picture(IDB_ROW_NOT_SELECTED));
    static const PictureStore notSelectedMask(Picture(IDB_ROW_NOT_SELECTED).Mask());
    switch (nID)
    {
    case IDB_ROW_CURRENT:
        return current.pointers.data();
    case IDB_ROW_LOADABLE:
        return loadable.pointers.data();
    case IDB_ROW_NOT_LOADABLE:
        return notLoadable.pointers.data();
    case IDB_ROW_STATUS_MASK:
        return statusMask.pointers.data();
    case IDB_ROW_SELECTED:
        return selected.pointers.data();
    case IDB_ROW_SELECTED_MASK:
        return selectedMask.pointers.data();
    case IDB_ROW_NOT_SELECTED:
        return notSelected.pointers.data();
    default:
        // Any id not listed above, including IDB_ROW_NOT_SELECTED_MASK, gets the mask of the
        // unselected frame.
        return notSelectedMask.pointers.data();
    }
}

// Each entry takes its XPM lines from Xpm, so the picture stores are built while this array is
// statically initialised.
const BitmapResource kBitmaps[] = {
    {IDB_ROW_CURRENT, nullptr, Xpm(IDB_ROW_CURRENT)},
    {IDB_ROW_STATUS_MASK, nullptr, Xpm(IDB_ROW_STATUS_MASK)},
    {IDB_ROW_LOADABLE, nullptr, Xpm(IDB_ROW_LOADABLE)},
    {IDB_ROW_NOT_LOADABLE, nullptr, Xpm(IDB_ROW_NOT_LOADABLE)},
    {IDB_ROW_NOT_SELECTED, nullptr, Xpm(IDB_ROW_NOT_SELECTED)},
    {IDB_ROW_NOT_SELECTED_MASK, nullptr, Xpm(IDB_ROW_NOT_SELECTED_MASK)},
    {IDB_ROW_SELECTED, nullptr, Xpm(IDB_ROW_SELECTED)},
    {IDB_ROW_SELECTED_MASK, nullptr, Xpm(IDB_ROW_SELECTED_MASK)},
};

// Hands both tables to CResourceModule under the name cfgdesk_catalogue.
CResourceModule g_catalogueResources("cfgdesk_catalogue", {.strings = kStrings, .bitmaps = kBitmaps});
} // namespace
