// Tollwise time profiles of block 12 (SR_VNET): a named weekly schedule of
// five time bands (PROFILE), and the profiles one dial circuit uses for its
// initial minimum call timer, call blocking and callback (TELTIM).
//
// Band encoding: days count from 0 (Monday) to 6 (Sunday); startday holds the
// start day plus 128, that top bit marking the band as in use, endday the end
// day plain; start_time and end_time count half hours from midnight (hour * 2,
// plus 1 from minute 30 on), 48 being the end of the day. A band whose
// startday has the top bit clear is free.
#pragma once

#include "sram/recorddecl.h"

// The profiles of one dial circuit: the instance field of a PROFILE, or 0.
#define CTELTIM_FIELDS(X)                                                                                    \
    X(FIELD, version, unsb, 1, BYTE, UINT8, "Version")                                                       \
    X(FIELD, tel_netid, unsb, 1, BYTE, UINT8, "Virtual Net Identifier of dial circuit")                      \
    X(FIELD, tel_imct, unsb, 1, BYTE, UINT8, "Profile number of IMCT")                                       \
    X(FIELD, tel_blk, unsb, 1, BYTE, UINT8, "Call blocking Profile number")                                  \
    X(FIELD, tel_cb, unsb, 1, BYTE, UINT8, "Callback Profile number")
SRAM_RECORD(CTELTIMRecord, "TELTIM", SR_VNET, 12, SR_VNET_TELTIM, 107, CTELTIM_FIELDS);

constexpr WORD PROFILE_BAND_COUNT = 5;
constexpr BYTE PROFILE_BAND_IN_USE = 128;
constexpr BYTE PROFILE_END_OF_DAY = 48;

// One time band, coded in place inside its profile. The description column
// holds the listing label, formatted with the band's index.
#define PROFILE_BAND_FIELDS(X)                                                                               \
    X(FIELD, startday, byte, 1, BYTE, UINT8, "    startday[%d] = ")                                          \
    X(FIELD, endday, byte, 1, BYTE, UINT8, "    endday[%d] = ", 6)                                           \
    X(FIELD, start_time, byte, 1, BYTE, UINT8, "    start_time[%d] = ")                                      \
    X(FIELD, end_time, byte, 1, BYTE, UINT8, "    end_time[%d] = ", PROFILE_END_OF_DAY)                      \
    X(FIELD, attribute, unss, 1, WORD, UINT16, "    attribute[%d] = ")                                       \
    X(FIELD, attribute2, unss, 1, WORD, UINT16, "    attribute2[%d] = ")
SRAM_ELEMENT(CPROFILEBandRecord, PROFILE_BAND_FIELDS);

// The profile's fields before its bands; the description column holds the
// listing label.
#define CPROFILE_FIELDS(X)                                                                                   \
    X(FIELD, instance, byte, 1, BYTE, UINT8, "    instance = ", 1)                                           \
    X(FIELD, version, byte, 1, BYTE, UINT8, "    version = ")                                                \
    X(FIELD, def_a, unss, 1, WORD, UINT16, "    def_a = ")                                                   \
    X(FIELD, def_b, unss, 1, WORD, UINT16, "    def_b = ")                                                   \
    X(FIELD, def_c, unss, 1, WORD, UINT16, "    def_c = ")                                                   \
    X(FIELD, prof_name, char, 16, CString, CString, "    prof_name = ")                                      \
    X(FIELD, flags, unss, 1, WORD, UINT16, "    flags = ")
#define CPROFILE_RESERVED_FIELDS(X) X(FIELD, not_used, unss, 1, WORD, UINT16, "    not_used = ")

// One time profile. instance is the profile number (from 1) that TELTIM
// names; flags is its kind: 0 initial minimum call timer, 1 call blocking,
// 2 callback. The body always holds all five bands, used or not.
class AFX_EXT_CLASS CPROFILERecord : public CSRAMRecord
{
public:
    SRAM_RECORD_NUMBERS(CPROFILERecord, 12, 106)
    SRAM_FIELD_MEMBERS(CPROFILE_FIELDS)
    CPROFILE_RESERVED_FIELDS(SRAM_MEMBER)
    CPROFILEBandRecord bands[PROFILE_BAND_COUNT];

    // Band accessors, band index first. An index beyond the five bands reads
    // 0 and stores nothing.
    BYTE get_band_startday(WORD i) const { return i < PROFILE_BAND_COUNT ? bands[i].startday : 0; }
    BYTE get_band_endday(WORD i) const { return i < PROFILE_BAND_COUNT ? bands[i].endday : 0; }
    BYTE get_band_start_time(WORD i) const { return i < PROFILE_BAND_COUNT ? bands[i].start_time : 0; }
    BYTE get_band_end_time(WORD i) const { return i < PROFILE_BAND_COUNT ? bands[i].end_time : 0; }
    WORD get_band_attribute(WORD i) const { return i < PROFILE_BAND_COUNT ? bands[i].attribute : 0; }
    void set_band_startday(WORD i, BYTE v)
    {
        if (i < PROFILE_BAND_COUNT)
            bands[i].startday = v;
    }
    void set_band_endday(WORD i, BYTE v)
    {
        if (i < PROFILE_BAND_COUNT)
            bands[i].endday = v;
    }
    void set_band_start_time(WORD i, BYTE v)
    {
        if (i < PROFILE_BAND_COUNT)
            bands[i].start_time = v;
    }
    void set_band_end_time(WORD i, BYTE v)
    {
        if (i < PROFILE_BAND_COUNT)
            bands[i].end_time = v;
    }
    void set_band_attribute(WORD i, WORD v)
    {
        if (i < PROFILE_BAND_COUNT)
            bands[i].attribute = v;
    }

    // The half-hour count of a time of day (48 for 24:00).
    static BYTE BandTime(int hour, int minute)
    {
        return static_cast<BYTE>(hour * 2 + (minute >= 30 ? 1 : 0));
    }
    // Fills band i as in use, from startDay at startTime to endDay at endTime
    // (days 0 Monday to 6 Sunday, times in half hours).
    void SetBand(WORD i, BYTE startDay, BYTE startTime, BYTE endDay, BYTE endTime, WORD attribute)
    {
        if (i >= PROFILE_BAND_COUNT)
            return;
        CPROFILEBandRecord& band = bands[i];
        band.startday = static_cast<BYTE>(startDay | PROFILE_BAND_IN_USE);
        band.endday = endDay;
        band.start_time = startTime;
        band.end_time = endTime;
        band.attribute = attribute;
    }
    BOOL IsBandInUse(WORD i) const { return (get_band_startday(i) & PROFILE_BAND_IN_USE) != 0; }
    // The start day of band i without its in-use bit.
    BYTE GetBandStartDay(WORD i) const
    {
        return static_cast<BYTE>(get_band_startday(i) & ~PROFILE_BAND_IN_USE);
    }

    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override;
    void PrintRecord(CFile* file) override;
};
