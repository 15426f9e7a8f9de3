// The host's ODBC wrappers: one connection to a data source, and the
// statements that run over it. Every value of a statement is bound to a
// marker ('?') of its text, never pasted into it, so that names holding
// apostrophes are stored as they are and no value changes what a statement
// does.
#pragma once

#include "platform/afx/afx.h"

#include <vector>

namespace cfgdesk
{
// A value for one marker of a statement: a text, or a number (the flags).
class CDbValue
{
public:
    CDbValue(const CString& text) : m_strText(text) {}
    CDbValue(LPCTSTR lpszText) : m_strText(lpszText) {}
    CDbValue(int nNumber) : m_bNumber(TRUE), m_nNumber(nNumber) {}

    BOOL IsNumber() const { return m_bNumber; }
    const CString& GetText() const { return m_strText; }
    const int& GetNumber() const { return m_nNumber; }

private:
    CString m_strText;
    BOOL m_bNumber = FALSE;
    int m_nNumber = 0;
};

class CDbConnection : public CObject
{
public:
    CDbConnection() = default;
    // Releases handles that are still held (an owner normally disconnects
    // first).
    ~CDbConnection() override;

    // Disconnects, then adds or updates the user data source: the driver of
    // the host's setting (GetCatalogueDriverName) and the database file. A
    // data source already set to another driver (a shared database server)
    // is left as it is. 0, or -1 when the ODBC installer reports failure.
    int CreateDataSource(LPCTSTR lpszDataSource, LPCTSTR lpszDatabaseFile);
    // Allocates the handles when needed and connects with an empty user name
    // and password. 0 or -1; nothing is shown.
    int Connect(LPCTSTR lpszDataSource);
    // Closes the connection and frees the handles, waiting after each step
    // for the host's setting (GetDisconnectWait). 0, or -1 when a handle
    // could not be freed.
    int Disconnect();

    // The statements that follow run in one transaction until EndTransaction
    // commits (bCommit) or rolls it back. 0 or -1.
    int BeginTransaction();
    int EndTransaction(BOOL bCommit);

    // The data source exists and names a driver other than the host's.
    static BOOL IsForeignDataSource(LPCTSTR lpszDataSource);
    // The driver a data source names; empty when it does not exist.
    static CString GetDataSourceDriver(LPCTSTR lpszDataSource);

    void* GetConnectionHandle() const { return m_hConnection; }

private:
    void* m_hConnection = NULL;
    void* m_hEnvironment = NULL;
};

class CDbStatement : public CObject
{
public:
    explicit CDbStatement(CDbConnection* pConnection);
    ~CDbStatement() override;

    // Runs the statement with one value per marker, in order. 0 or -1; every
    // failing step shows the database error box. A search that changes no
    // row succeeds.
    int Execute(LPCTSTR lpszSQL, const std::vector<CDbValue>& values = {});
    // Prepares the statement once, so that ExecutePrepared runs it with one
    // set of values after another without parsing it again (an insert per
    // row). 0 or -1, with the database error box on failure.
    int Prepare(LPCTSTR lpszSQL);
    // Runs the prepared statement with one value per marker, in order, after
    // dropping the rows of its previous run. 0 or -1 as Execute.
    int ExecutePrepared(const std::vector<CDbValue>& values);
    // The texts of the next row's columns, whole (a NULL reads empty), valid
    // until the next Fetch or Close; NULL when there is no further row or
    // the fetch failed. Shows nothing.
    const CStringArray* Fetch();
    // Drops the statement, so that the object can run another. 0 or -1.
    int Close();
    // 0 for success (with or without information); otherwise shows
    // "*** DATABASE ERROR ***" with the routine, the SQL state and the
    // driver's message, and returns -1.
    int CheckResult(short nReturnCode, LPCTSTR lpszRoutine);

    int GetColumnCount() const { return m_nColumns; }
    // TRUE when the last Fetch ended because reading failed, not because the
    // rows were all read.
    BOOL FetchFailed() const { return m_bFetchFailed; }

private:
    int AllocateStatement();
    int BindValues(const std::vector<CDbValue>& values);
    int ReadColumnCount();
    BOOL ReadColumn(int nColumn, CString& rText);

    CDbConnection* m_pConnection;
    void* m_hStatement = NULL;
    short m_nColumns = 0;
    BOOL m_bFetchFailed = FALSE;
    BOOL m_bPrepared = FALSE;
    CStringArray m_row;
    // The bound values live until the statement is closed.
    std::vector<CDbValue> m_values;
    std::vector<long> m_valueLengths;
};
} // namespace cfgdesk
