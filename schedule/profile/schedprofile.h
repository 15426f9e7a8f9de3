// ISDN time bands and Tollwise profiles: a profile is a named weekly
// schedule of one kind (IMT, call blocking, callback) with a default value
// and up to five time bands, each covering a range of days and a time range
// on each of those days with a value of its own.
//
// The schedule control draws and edits the bands through CalcRect, Draw and
// HitTest; day 0 is Monday and day 6 Sunday, hours run 0 to 24 and only
// whether a minute is below 30 has an effect.
#pragma once

#include "common/classversion.h"
#include "platform/ui/uitypes.h"

#include <span>

class CDC;
class CImageList;
struct BitmapResource;

// The bitmaps of the band kinds' images (callback, call blocking, IMT).
#define IDB_BAND_CALLBACK 11501
#define IDB_BAND_CALLBLOCKING 11502
#define IDB_BAND_IMT 11503

// The three band images as bitmap resources, for the resource module of a
// library that draws bands.
AFX_EXT_API std::span<const BitmapResource> GetBandBitmapResources();

class AFX_EXT_CLASS CISDNBand : public CObject
{
    DECLARE_SERIAL(CISDNBand)

public:
    static constexpr int MaxBandsPerProfile = 5;

    CISDNBand();
    CISDNBand(const CISDNBand& other);
    ~CISDNBand() override = default;

    // Copies the hit flag and the day and time fields (not index, not rect).
    virtual CISDNBand& operator=(const CISDNBand& other);
    // The image drawn on the band: -1 here, the kind's image in each kind.
    virtual int GetImageIndex() const { return -1; }

    // Note the order: start minute before end hour.
    void SetTimes(int firstDay, int lastDay, int startHour, int startMinute, int endHour, int endMinute);

    // The band's rectangle over all its day rows of the grid in bounds.
    void CalcRect(CRect bounds, double columnWidth, int rowHeight);
    // Draws the band in one grid row with its colour, number and image.
    void Draw(CDC* pDC, CRect bounds, int row, double columnWidth, int rowHeight);
    // TRUE (and the hit flag) when the point lies in the last computed rect.
    BOOL HitTest(CPoint point);

    // The fill colour of a band by its index (red, green, blue, dark red,
    // dark blue).
    static COLORREF GetBandColour(int index);
    // The shared image list of the band kinds (created on first use).
    static CImageList* GetImageList();

    int index = 0;
    int hit = FALSE;
    int firstDay = 0;
    int lastDay = 4;
    int startHour = 8;
    int endHour = 18;
    int startMinute = 30;
    int endMinute = 30;
    CRect rect;

protected:
    CClassVersion m_version{1};

private:
    // Left and right edges of the band in the grid.
    int LeftEdge(CRect bounds, double columnWidth) const;
    int RightEdge(CRect bounds, double columnWidth) const;
};

class AFX_EXT_CLASS CISDNIMTBand : public CISDNBand
{
    DECLARE_SERIAL(CISDNIMTBand)

public:
    CISDNIMTBand() = default;
    CISDNIMTBand(const CISDNIMTBand& other) = default;
    using CISDNBand::operator=;
    virtual CISDNIMTBand& operator=(const CISDNIMTBand& other);
    int GetImageIndex() const override { return 0; }

    // Initial minimum call timer, seconds.
    int timer = 30;

protected:
    CClassVersion m_kindVersion{1};
};

class AFX_EXT_CLASS CISDNCallBlockingBand : public CISDNBand
{
    DECLARE_SERIAL(CISDNCallBlockingBand)

public:
    CISDNCallBlockingBand() = default;
    CISDNCallBlockingBand(const CISDNCallBlockingBand& other) = default;
    using CISDNBand::operator=;
    virtual CISDNCallBlockingBand& operator=(const CISDNCallBlockingBand& other);
    int GetImageIndex() const override { return 1; }

    // 0 None, 1 Outgoing, 2 Incoming, 3 Both.
    int action = 0;

protected:
    CClassVersion m_kindVersion{1};
};

class AFX_EXT_CLASS CISDNCallbackBand : public CISDNBand
{
    DECLARE_SERIAL(CISDNCallbackBand)

public:
    CISDNCallbackBand() = default;
    CISDNCallbackBand(const CISDNCallbackBand& other) = default;
    using CISDNBand::operator=;
    virtual CISDNCallbackBand& operator=(const CISDNCallbackBand& other);
    int GetImageIndex() const override { return 2; }

    // 0 None, 1 Request, 2 Accept.
    int action = 0;

protected:
    CClassVersion m_kindVersion{1};
};

// The profile kinds as GetType reports them.
#define PROFILE_TYPE_NONE 0
#define PROFILE_TYPE_IMT 1
#define PROFILE_TYPE_CALLBLOCKING 2
#define PROFILE_TYPE_CALLBACK 3

class AFX_EXT_CLASS CISDNProfile : public CObject
{
    DECLARE_SERIAL(CISDNProfile)

public:
    CISDNProfile() = default;
    ~CISDNProfile() override;

    // Copies the name only.
    virtual CISDNProfile& operator=(const CISDNProfile& other);
    virtual int GetType() const { return PROFILE_TYPE_NONE; }

    // Stores the name upper-cased, without leading and trailing blanks.
    void SetName(const char* name);
    CString GetName() const { return m_name; }

    // FALSE, adding nothing, when the profile already has five bands;
    // otherwise the band takes the next index and the profile owns it.
    BOOL AddBand(CISDNBand* band);
    // Destroys band i and renumbers the rest; any other index does nothing.
    void DeleteBand(int i);
    void DeleteAllBands();
    // Band i, or NULL when i is not 0 to count - 1.
    CISDNBand* GetBand(int i) const;
    int GetBandCount() const { return static_cast<int>(m_bands.GetSize()); }

protected:
    CClassVersion m_version{1};
    CString m_name;
    CObArray m_bands;

private:
    CISDNProfile(const CISDNProfile&) = delete;
};

class AFX_EXT_CLASS CISDNIMTProfile : public CISDNProfile
{
    DECLARE_SERIAL(CISDNIMTProfile)

public:
    CISDNIMTProfile() = default;
    int GetType() const override { return PROFILE_TYPE_IMT; }

    // Default initial minimum call timer, seconds.
    int timer = 30;

protected:
    CClassVersion m_kindVersion{1};
};

class AFX_EXT_CLASS CISDNCallBlockingProfile : public CISDNProfile
{
    DECLARE_SERIAL(CISDNCallBlockingProfile)

public:
    CISDNCallBlockingProfile() = default;
    int GetType() const override { return PROFILE_TYPE_CALLBLOCKING; }

    // Default blocking action (0 None, 1 Outgoing, 2 Incoming, 3 Both).
    int action = 0;
    // Clear the calls in progress when blocking starts.
    BOOL clearActiveCalls = FALSE;

protected:
    CClassVersion m_kindVersion{1};
};

class AFX_EXT_CLASS CISDNCallbackProfile : public CISDNProfile
{
    DECLARE_SERIAL(CISDNCallbackProfile)

public:
    CISDNCallbackProfile() = default;
    int GetType() const override { return PROFILE_TYPE_CALLBACK; }

    // Default callback action (0 None, 1 Request, 2 Accept).
    int action = 0;
    // Milliseconds.
    int delay = 1000;
    // Seconds.
    int wait = 20;

protected:
    CClassVersion m_kindVersion{1};
};
