// CScheduleCtrl: the week grid of seven day rows by 24 hours on which the
// time bands of Tollwise profiles are drawn; the user selects a band with the
// mouse and moves or resizes it, the band snapping to whole days and half
// hours. A container fills the control's own list of profiles through its
// methods, selects one profile through Type and Profile, and reads a band's
// new times back after BandChanged.
#pragma once

#include "schedule/profile/schedprofile.h"
#include "platform/ui/olecontrol.h"
#include "platform/ui/recttracker.h"

#include <array>
#include <vector>

class AFX_EXT_CLASS CScheduleCtrl : public COleControl
{
    DECLARE_DYNCREATE(CScheduleCtrl)

public:
    CScheduleCtrl();
    ~CScheduleCtrl() override;

    // ---- Methods (dispatch ids 19 to 28)
    BOOL DeleteProfile(LPCTSTR Name, long Type);
    BOOL AddIMTProfile(LPCTSTR Name, long DefaultTimer);
    BOOL AddCallBlockingProfile(LPCTSTR Name, short Action, BOOL ClearActive);
    BOOL AddCallbackProfile(LPCTSTR Name, short Action, long Delay, long Wait);
    BOOL AddCallBlockingBand(LPCTSTR Profile, short FirstDay, short LastDay, short StartHour,
                             short StartMinute, short EndHour, short EndMinute, short Action);
    BOOL AddCallbackBand(LPCTSTR Profile, short FirstDay, short LastDay, short StartHour, short StartMinute,
                         short EndHour, short EndMinute, short Action);
    BOOL DeleteBand(LPCTSTR Profile, long Type, long Index);
    BOOL GetProfileType(short Index, CString* Name, short* Type);
    BOOL AddIMTBand(LPCTSTR Profile, short FirstDay, short LastDay, short StartHour, short StartMinute,
                    short EndHour, short EndMinute, long TimerSeconds);
    void DeleteAllProfiles();
    void AboutBox() override;

    // ---- Window
    void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid) override;
    void DoPropExchange(CPropExchange* pPX) override;
    void OnResetState() override;
    void CreatePropertyPages(std::vector<std::unique_ptr<CPropertyPage>>& pages) override;

    // ---- Geometry (tests and the container)
    double GetColumnWidth() const { return m_columnWidth; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetBarHeight() const { return m_barHeight; }
    const CRectTracker& GetTracker() const { return m_tracker; }
    CISDNProfile* GetSelectedProfile() const { return m_pSelectedProfile; }
    CISDNBand* GetSelectedBand() const { return m_pSelectedBand; }
    int GetProfileCount() const { return static_cast<int>(m_profiles.size()); }
    // Recomputes row, bar and column sizes from a client size.
    void Layout(int cx, int cy);

    // A cell of the grid from a point of the client area.
    struct Cell
    {
        int day = 0;
        int hour = 0;
        int minute = 0;
    };
    Cell CellFromPoint(CPoint point) const;
    // The abbreviated day names, Monday first.
    static const std::array<CString, 7>& GetDayNames();

    // ---- Properties (dispatch ids 1 to 18)
    CString m_profile;
    short m_band = -1;
    short m_bandFirstDay = -1;
    short m_bandLastDay = -1;
    short m_bandStartHour = -1;
    short m_bandEndHour = -1;
    short m_profileCount = 0;
    short m_bandCount = -1;
    short m_profileAction = -1;
    BOOL m_profileClear = -1;
    long m_profileDelay = -1;
    long m_profileWait = -1;
    long m_bandTimer = -1;
    long m_profileTimer = -1;
    short m_bandStartMinute = 0;
    short m_bandEndMinute = 0;
    short m_bandAction = 0;
    long m_type = 0;

protected:
    // Property notifications.
    void OnProfileChanged();
    void OnBandChanged();
    void OnBandFirstDayChanged();
    void OnBandLastDayChanged();
    void OnBandStartHourChanged();
    void OnBandEndHourChanged();
    void OnProfileCountChanged();
    void OnBandCountChanged();
    void OnProfileActionChanged();
    void OnProfileClearChanged();
    void OnProfileDelayChanged();
    void OnProfileWaitChanged();
    void OnBandTimerChanged();
    void OnProfileTimerChanged();
    void OnBandStartMinuteChanged();
    void OnBandEndMinuteChanged();
    void OnBandActionChanged();
    void OnTypeChanged();

    BOOL OnInvokeByReference(DISPID id, std::vector<ipc::Variant>& arguments, ipc::Variant& result,
                             HRESULT& hr) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);

private:
    CISDNProfile* FindProfile(LPCTSTR name, long type) const;
    BOOL AddProfile(CISDNProfile* profile, LPCTSTR name);
    BOOL AddBandTo(LPCTSTR profileName, long type, CISDNBand* band, short firstDay, short lastDay,
                   short startHour, short startMinute, short endHour, short endMinute);
    void ResetSelection(BOOL bFull);
    void LoadBandProperties();
    // The selected band when the selection refers to a profile or band that
    // is being removed.
    void DropSelectionOf(const CISDNProfile* profile);
    // The band hit at a point (recomputing the selected profile's rects),
    // last band first; NULL for none.
    CISDNBand* HitBand(CPoint point);
    // TRUE while the grid has room for a cell computation.
    BOOL HasUsableGrid() const;
    void BandFromRect(const CRect& rect, Cell& start, Cell& end) const;
    void DestroyProfiles();
    CString SelectedProfileName() const;

    std::vector<CISDNProfile*> m_profiles;
    CISDNProfile* m_pSelectedProfile = nullptr;
    CISDNBand* m_pSelectedBand = nullptr;
    CRectTracker m_tracker;
    double m_columnWidth = 10.0;
    int m_rowHeight = 20;
    int m_barHeight = 16;

    DECLARE_MESSAGE_MAP()
    DECLARE_DISPATCH_MAP()
};
