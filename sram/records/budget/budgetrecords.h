// The ISDN call budget of block 52 (SR_BUDGET): the router-wide budget, the
// budget of each dial circuit (by its virtual net identifier) and the charge
// units and time used against each. Bits of the control and expiry words
// without a flag pass through unchanged.
#pragma once

#include "sram/recorddecl.h"

// An X-macro fragment, not a record. It is expanded with the caller's X, so its field and four
// flags land in that record's field list at the exact point of expansion. Here that is right after
// warn_level in both BUDGET_PARAMS and BUDGET_CIRCUIT. Editing it changes the layout of both
// records at once. The flags name bit indices 0 to 3 of the one WORD. For example, a value of 5
// has bits 0 and 2 set: incoming calls blocked and an ELS message on expiry.
#define BUDGET_EXPIRY_ACTION_FIELDS(X)                                                                       \
    X(FIELD, expiry_action, bits, 1, WORD, UINT16, "Expiry action flags")                                    \
    X(FLAG, expiry_action, INCOMING_CALLS_BLOCKED, 0, "Incoming calls blocked")                              \
    X(FLAG, expiry_action, OUTGOING_CALLS_BLOCKED, 1, "Outgoing calls blocked")                              \
    X(FLAG, expiry_action, ELS_BUDGET_EXPIRY, 2, "ELS msg/trap on budget expiry")                            \
    X(FLAG, expiry_action, ELS_WARNING_LEVEL, 3, "ELS msg/trap at warning level")

// The router-wide budget: either time_limit (minutes) or charge_limit is set.
#define CBUDGET_PARAMS_FIELDS(X)                                                                             \
    X(FIELD, version, unsb, 1, BYTE, UINT8, "Version")                                                       \
    X(FIELD, zone_profile1, unsb, 1, BYTE, UINT8, "Zoned budget profile identifier 1")                       \
    X(FIELD, zone_profile2, unsb, 1, BYTE, UINT8, "Zoned budget profile identifier 2")                       \
    X(FIELD, zone_profile3, unsb, 1, BYTE, UINT8, "Zoned budget profile identifier 3")                       \
    X(FIELD, zone_profile4, unsb, 1, BYTE, UINT8, "Zoned budget profile identifier 4")                       \
    X(FIELD, padding1, unsb, 1, BYTE, UINT8, "Padding")                                                      \
    X(FIELD, controls, bits, 1, WORD, UINT16, "Budget control flags")                                        \
    X(FLAG, controls, BUDGET_CONTROLS_ENABLED, 0, "Budget Controls Enabled")                                 \
    X(FLAG, controls, OVERDRAFT_ENABLED, 1, "Overdraft Enabled")                                             \
    X(FLAG, controls, WARNING_MESSAGE_ENABLED, 2, "Warning Message Enabled")                                 \
    X(FLAG, controls, INCOMING_CALLS_BUDGETED, 3, "Incoming Calls Budgeted")                                 \
    X(FLAG, controls, OUTGOING_CALLS_BUDGETED, 4, "Outgoing Calls Budgeted")                                 \
    X(FIELD, over_level, unsb, 1, BYTE, UINT8, "Overdraft percentage")                                       \
    X(FIELD, warn_level, unsb, 1, BYTE, UINT8, "Warning level percentage")                                   \
    BUDGET_EXPIRY_ACTION_FIELDS(X)                                                                           \
    X(FIELD, period, unss, 1, WORD, UINT16, "Budget period in days")                                         \
    X(FIELD, check_period, unss, 1, WORD, UINT16, "Budget poller check period in minutes")                   \
    X(FIELD, time_limit, unsl, 1, DWORD, UINT32, "Maximum time in minutes")                                  \
    X(FIELD, charge_limit, unsl, 1, DWORD, UINT32, "Maximum number of charge units")
// Record 1 of block 52, so its factory key is 52 * 256 + 1 = 13313. The one-byte padding1 follows
// the version and four profile bytes, which places the WORD controls after six bytes. The declared
// sizes sum to 24 bytes: 5 + 1 + 2 (controls) + 1 + 1 + 2 (expiry_action) + 2 + 2 + 4 + 4.
// Inserting or removing a field here shifts every later field for any image read back.
SRAM_RECORD(CBUDGET_PARAMSRecord, "BUDGET_PARAMS", SR_BUDGET, 52, SR_BUDGET_PARAMS, 1, CBUDGET_PARAMS_FIELDS);

// The budget of one dial circuit.
#define CBUDGET_CIRCUIT_FIELDS(X)                                                                            \
    X(FIELD, version, unsb, 1, BYTE, UINT8, "Version")                                                       \
    X(FIELD, netid, unsb, 1, BYTE, UINT8, "Dial circuit virtual net identifier")                             \
    X(FIELD, zone_profile, unsb, 1, BYTE, UINT8, "Reference master zoned budget")                            \
    X(FIELD, padding1, unsb, 1, BYTE, UINT8, "Padding")                                                      \
    X(FIELD, controls, bits, 1, WORD, UINT16, "Budget controls")                                             \
    X(FLAG, controls, INDIVIDUAL_BUDGET_ENABLED, 0, "Individual budget controls enabled")                    \
    X(FLAG, controls, OVERDRAFT_ENABLED, 1, "Overdraft enabled")                                             \
    X(FLAG, controls, WARNING_MESSAGE_ENABLED, 2, "Warning message enabled")                                 \
    X(FLAG, controls, INCOMING_CALLS_BUDGETED, 3, "Incoming Calls Budgeted")                                 \
    X(FLAG, controls, OUTGOING_CALLS_BUDGETED, 4, "Outgoing Calls Budgeted")                                 \
    X(FIELD, budget_level, unsb, 1, BYTE, UINT8, "Budget percentage")                                        \
    X(FIELD, warn_level, unsb, 1, BYTE, UINT8, "Warning level percentage")                                   \
    BUDGET_EXPIRY_ACTION_FIELDS(X)
// Record 2, with key 52 * 256 + 2 = 13314. Its declared sizes sum to 10 bytes: four single bytes,
// the controls WORD, two percentage bytes and the shared expiry WORD. Bit 0 of controls is
// INDIVIDUAL_BUDGET_ENABLED here but BUDGET_CONTROLS_ENABLED in BUDGET_PARAMS. Bits 1 to 4 carry
// the same names and positions in both. The netid value is the one BUDGET_CIR_STATE also carries.
SRAM_RECORD(CBUDGET_CIRCUITRecord, "BUDGET_CIRCUIT", SR_BUDGET, 52, SR_BUDGET_CIRCUIT, 2,
            CBUDGET_CIRCUIT_FIELDS);

// What the router-wide budget has used, with the dates of the last
// checkpoint and of the budget refresh.
#define CBUDGET_STATE_FIELDS(X)                                                                              \
    X(FIELD, version, unsb, 1, BYTE, UINT8, "Version")                                                       \
    X(FIELD, padding1, unsb, 1, BYTE, UINT8, "Padding")                                                      \
    X(FIELD, padding2, unsb, 1, BYTE, UINT8, "Padding")                                                      \
    X(FIELD, padding3, unsb, 1, BYTE, UINT8, "Padding")                                                      \
    X(FIELD, charge_used, unsl, 1, DWORD, UINT32, "Charge units used")                                       \
    X(FIELD, time_used, unsl, 1, DWORD, UINT32, "Time used in seconds")                                      \
    X(FIELD, last_chkpnt, unsl, 1, DWORD, UINT32, "Date and time of last checkpoint")                        \
    X(FIELD, next_refresh, unsl, 1, DWORD, UINT32, "Date and time of last budget refresh")
// Record 3, with key 52 * 256 + 3 = 13315. Three padding bytes after the version make a four-byte
// header, so the four DWORDs follow it. That gives 4 + 4 * 4 = 20 bytes in all. charge_used counts
// charge units, while time_used is in seconds, unlike the minutes of time_limit in BUDGET_PARAMS.
SRAM_RECORD(CBUDGET_STATERecord, "BUDGET_STATE", SR_BUDGET, 52, SR_BUDGET_STATE, 3, CBUDGET_STATE_FIELDS);

// What one dial circuit has used.
#define CBUDGET_CIR_STATE_FIELDS(X)                                                                          \
    X(FIELD, version, unsb, 1, BYTE, UINT8, "Version")                                                       \
    X(FIELD, netid, unsb, 1, BYTE, UINT8, "Dial circuit virtual net identifier")                             \
    X(FIELD, padding1, unsb, 1, BYTE, UINT8, "Padding")                                                      \
    X(FIELD, padding2, unsb, 1, BYTE, UINT8, "Padding")                                                      \
    X(FIELD, charge_used, unsl, 1, DWORD, UINT32, "Charge units used")                                       \
    X(FIELD, time_used, unsl, 1, DWORD, UINT32, "Time used in seconds")
// Record 4, with key 52 * 256 + 4 = 13316. It has the same four-byte header shape as BUDGET_STATE,
// but netid takes the place of padding1. It has only the two usage counters and no dates, for 4 +
// 4 + 4 = 12 bytes. Like BUDGET_STATE, time_used is in seconds.
SRAM_RECORD(CBUDGET_CIR_STATERecord, "BUDGET_CIR_STATE", SR_BUDGET, 52, SR_BUDGET_CIR_STATE, 4,
            CBUDGET_CIR_STATE_FIELDS);
