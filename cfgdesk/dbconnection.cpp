/*
 * Wraps ODBC for the host: a connection that registers its data source through the installer
 * functions, holds an environment and a connection handle and switches transactions, and
 * statements that run over it. A statement allocates its own handle, binds each value to a marker,
 * executes, and hands out rows as text arrays through Fetch until it returns NULL; Close, or the
 * next Execute or Prepare, drops it. Statements keep a pointer to their connection and ask it for
 * its handle when allocating and when reporting errors, so the connection must outlive them.
 * Statement failures show a box through CheckResult; connection calls only return -1.
 */
#include "cfgdesk/dbconnection.h"

#include "cfgdesk/hostregistry.h"
#include "cfgdesk/odbcheaders.h"

#include <algorithm>
#include <cstring>

namespace cfgdesk
{
// m_valueLengths holds long while its elements are passed to SQLBindParameter as SQLLEN lengths;
// the build stops where the two differ.
static_assert(sizeof(SQLLEN) == sizeof(long), "bound value lengths are kept as long");

namespace
{
// The attribute of a driver's data source that names the database file.
const char* DatabaseFileAttribute(const CString& driver)
{
    // Matched without case: a driver name containing "access" anywhere gets DBQ, every other
    // driver Database.
    CString lower = driver;
    lower.MakeLower();
    if (lower.Find("access") >= 0)
        return "DBQ";
    return "Database";
}

BOOL Succeeded(SQLRETURN rc)
{
    // Success with information counts as success throughout.
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}
} // namespace

CDbConnection::~CDbConnection()
{
    // Nothing held means no Disconnect, which also skips its waits.
    if (m_hConnection != NULL || m_hEnvironment != NULL)
        Disconnect();
}

CString CDbConnection::GetDataSourceDriver(LPCTSTR lpszDataSource)
{
    // The call returns the characters copied; a result that fills the buffer may be cut, so the
    // buffer doubles and the read repeats. E.g. 255 characters in 256 bytes gives 255 + 1 = 256,
    // not below 256, so the next try uses 512. A missing data source reads the empty default.
    std::vector<char> buffer(256);
    for (;;)
    {
        int length = SQLGetPrivateProfileString(lpszDataSource, "Driver", "", buffer.data(),
                                                static_cast<int>(buffer.size()), "odbc.ini");
        if (length < 0)
            return CString();
        if (static_cast<size_t>(length) + 1 < buffer.size())
            return CString(buffer.data());
        buffer.resize(buffer.size() * 2);
    }
}

BOOL CDbConnection::IsForeignDataSource(LPCTSTR lpszDataSource)
{
    CString driver = GetDataSourceDriver(lpszDataSource);
    // A data source that does not exist has an empty driver and is not foreign, so
    // CreateDataSource creates it.
    return !driver.IsEmpty() && driver.CompareNoCase(GetCatalogueDriverName()) != 0;
}

int CDbConnection::CreateDataSource(LPCTSTR lpszDataSource, LPCTSTR lpszDatabaseFile)
{
    // Its result is not checked; the data source is written either way.
    Disconnect();
    if (IsForeignDataSource(lpszDataSource))
        return 0;
    CString driver = GetCatalogueDriverName();
    if (!SQLWriteDSNToIni(lpszDataSource, driver))
        return -1;
    std::string file = win::NativePath(lpszDatabaseFile);
    if (!SQLWritePrivateProfileString(lpszDataSource, DatabaseFileAttribute(driver), file.c_str(),
                                      "odbc.ini"))
        return -1;
    return 0;
}

int CDbConnection::Connect(LPCTSTR lpszDataSource)
{
    if (m_hEnvironment == NULL)
    {
        SQLHENV hEnvironment = SQL_NULL_HENV;
        if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &hEnvironment)))
            return -1;
        m_hEnvironment = hEnvironment;
        // ODBC 3 behaviour is set before any connection handle is allocated from the environment;
        // the result is not checked.
        SQLSetEnvAttr(hEnvironment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    // Handles left by an earlier call, successful or not, are reused.
    if (m_hConnection == NULL)
    {
        SQLHDBC hConnection = SQL_NULL_HDBC;
        if (!Succeeded(SQLAllocHandle(SQL_HANDLE_DBC, m_hEnvironment, &hConnection)))
            return -1;
        m_hConnection = hConnection;
    }
    SQLRETURN rc;
    CString driver = GetDataSourceDriver(lpszDataSource);
    driver.MakeLower();
    // The name goes into a connection string only when it holds none of ';', '{', '}' and '=';
    // e.g. a data source named "a;b" would change the string's meaning, so it connects through
    // SQLConnect.
    if (driver.Find("sqlite") >= 0 && std::strpbrk(lpszDataSource, ";{}=") == NULL)
    {
        // The SQLite driver is asked to step through a result as it is
        // fetched instead of copying every row before the first fetch.
        CString connection;
        connection.Format("DSN=%s;StepAPI=1;", lpszDataSource);
        rc = SQLDriverConnect(m_hConnection, NULL,
                              reinterpret_cast<SQLCHAR*>(const_cast<char*>(static_cast<LPCTSTR>(connection))),
                              SQL_NTS, NULL, 0, NULL, SQL_DRIVER_NOPROMPT);
    }
    else
    {
        SQLCHAR empty[] = "";
        rc = SQLConnect(m_hConnection, reinterpret_cast<SQLCHAR*>(const_cast<char*>(lpszDataSource)), SQL_NTS,
                        empty, 0, empty, 0);
    }
    return Succeeded(rc) ? 0 : -1;
}

int CDbConnection::Disconnect()
{
    const DWORD dwWait = GetDisconnectWait();
    int result = 0;
    if (m_hConnection != NULL)
    {
        SQLDisconnect(m_hConnection);
        Sleep(dwWait);
        SQLRETURN rc = SQLFreeHandle(SQL_HANDLE_DBC, m_hConnection);
        Sleep(dwWait);
        // When the connection handle cannot be freed both handles are kept and the environment is
        // left alone, since ODBC refuses to free an environment that still has a connection; a
        // later Disconnect tries again.
        if (!Succeeded(rc))
            return -1;
        m_hConnection = NULL;
    }
    if (m_hEnvironment != NULL)
    {
        SQLRETURN rc = SQLFreeHandle(SQL_HANDLE_ENV, m_hEnvironment);
        Sleep(dwWait);
        // A failed environment free keeps the handle for another try.
        if (!Succeeded(rc))
            result = -1;
        else
            m_hEnvironment = NULL;
    }
    return result;
}

int CDbConnection::BeginTransaction()
{
    if (m_hConnection == NULL)
        return -1;
    // With autocommit off, the next statement starts a transaction that lasts until SQLEndTran.
    SQLRETURN rc = SQLSetConnectAttr(m_hConnection, SQL_ATTR_AUTOCOMMIT,
                                     reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER);
    return Succeeded(rc) ? 0 : -1;
}

int CDbConnection::EndTransaction(BOOL bCommit)
{
    if (m_hConnection == NULL)
        return -1;
    SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_hConnection, bCommit ? SQL_COMMIT : SQL_ROLLBACK);
    // Autocommit comes back whether or not the commit or rollback succeeded; only SQLEndTran's
    // result is returned.
    SQLSetConnectAttr(m_hConnection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                      SQL_IS_UINTEGER);
    return Succeeded(rc) ? 0 : -1;
}

CDbStatement::CDbStatement(CDbConnection* pConnection) : m_pConnection(pConnection) {}

CDbStatement::~CDbStatement()
{
    Close();
}

int CDbStatement::Execute(LPCTSTR lpszSQL, const std::vector<CDbValue>& values)
{
    // Allocating closes any previous statement of this object, with its rows and bound values.
    if (AllocateStatement() != 0 || BindValues(values) != 0)
        return -1;
    SQLRETURN rc =
        SQLExecDirect(m_hStatement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(lpszSQL)), SQL_NTS);
    // A searched update or delete that touches no row returns SQL_NO_DATA.
    if (rc == SQL_NO_DATA)
        rc = SQL_SUCCESS;
    if (CheckResult(rc, "SQLExecDirect") != 0)
        return -1;
    // The column count sizes the row for Fetch; a statement without a result set gets 0 columns,
    // and Fetch then returns NULL at once.
    return ReadColumnCount();
}

int CDbStatement::Prepare(LPCTSTR lpszSQL)
{
    if (AllocateStatement() != 0)
        return -1;
    // A failed prepare leaves m_bPrepared FALSE, so ExecutePrepared refuses to run.
    m_bPrepared =
        CheckResult(SQLPrepare(m_hStatement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(lpszSQL)), SQL_NTS),
                    "SQLPrepare") == 0;
    return m_bPrepared ? 0 : -1;
}

int CDbStatement::ExecutePrepared(const std::vector<CDbValue>& values)
{
    if (m_hStatement == NULL || !m_bPrepared)
        return -1;
    // The rows of the previous run, if any, are dropped; the statement stays prepared.
    SQLFreeStmt(m_hStatement, SQL_CLOSE);
    m_row.RemoveAll();
    m_nColumns = 0;
    // Bound again on each run because BindValues replaces m_values, the storage the earlier
    // bindings pointed into.
    if (BindValues(values) != 0)
        return -1;
    SQLRETURN rc = SQLExecute(m_hStatement);
    if (rc == SQL_NO_DATA)
        rc = SQL_SUCCESS;
    // Reported as a direct execution is: the same step of the same statement.
    if (CheckResult(rc, "SQLExecDirect") != 0)
        return -1;
    return ReadColumnCount();
}

int CDbStatement::AllocateStatement()
{
    if (m_hStatement != NULL)
        Close();
    SQLHSTMT hStatement = SQL_NULL_HSTMT;
    // If allocation fails m_hStatement is still NULL, so CheckResult reports the connection's
    // diagnostic.
    if (CheckResult(SQLAllocHandle(SQL_HANDLE_STMT, m_pConnection->GetConnectionHandle(), &hStatement),
                    "SQLAllocStmt") != 0)
        return -1;
    m_hStatement = hStatement;

    // Rows are only ever read forward, one after the other: a forward-only
    // cursor lets the driver hand them out as it reads them.
    if (CheckResult(SQLSetStmtAttr(hStatement, SQL_ATTR_CURSOR_TYPE,
                                   reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0),
                    "SQLSetStmtOption,SQL_CURSOR_TYPE") != 0)
        return -1;
    // When either attribute is refused the handle is already stored, and Close or the destructor
    // frees it.
    if (CheckResult(SQLSetStmtAttr(hStatement, SQL_ATTR_CONCURRENCY,
                                   reinterpret_cast<SQLPOINTER>(SQL_CONCUR_LOCK), 0),
                    "SQLSetStmtOption,SQL_CONCURRENCY") != 0)
        return -1;
    return 0;
}

int CDbStatement::BindValues(const std::vector<CDbValue>& values)
{
    // Copied into members because the driver reads bound buffers at execution, after this call
    // returns; m_values is not resized until the next bind or Close, so the addresses stay valid.
    // Parameter numbers start at 1.
    m_values = values;
    m_valueLengths.assign(m_values.size(), 0);
    for (size_t i = 0; i < m_values.size(); ++i)
    {
        CDbValue& value = m_values[i];
        SQLLEN* pLength = &m_valueLengths[i];
        SQLRETURN rc;
        if (value.IsNumber())
        {
            rc =
                SQLBindParameter(m_hStatement, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_SLONG,
                                 SQL_INTEGER, 0, 0, const_cast<int*>(&value.GetNumber()), 0, pLength);
        }
        else
        {
            // The length excludes the terminator and the buffer length includes it; e.g. "abc"
            // binds with length 3, buffer 4 and column size 3. An empty text still declares a
            // column size of 1.
            const CString& text = value.GetText();
            *pLength = text.GetLength();
            rc = SQLBindParameter(m_hStatement, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                                  SQL_VARCHAR, std::max<SQLULEN>(1, text.GetLength()), 0,
                                  const_cast<char*>(static_cast<LPCTSTR>(text)), text.GetLength() + 1,
                                  pLength);
        }
        if (CheckResult(rc, "SQLBindParameter") != 0)
            return -1;
    }
    return 0;
}

int CDbStatement::ReadColumnCount()
{
    SQLSMALLINT nColumns = 0;
    if (CheckResult(SQLNumResultCols(m_hStatement, &nColumns), "SQLNumResultCols") != 0)
        return -1;
    // A negative count is taken as none.
    m_nColumns = nColumns < 1 ? 0 : nColumns;
    m_row.SetSize(m_nColumns);
    return 0;
}

BOOL CDbStatement::ReadColumn(int nColumn, CString& rText)
{
    // The text of the previous row keeps its storage: the first part is
    // assigned into it, later parts appended.
    char buffer[256];
    BOOL bFirst = TRUE;
    for (;;)
    {
        SQLLEN length = 0;
        // The value comes in parts of at most 255 characters plus a terminator, with
        // SQL_SUCCESS_WITH_INFO while more remains; length is what was left before this part. E.g.
        // 600 characters: 600 gives 255, 345 gives 255, 90 gives 90 with SQL_SUCCESS, 600 in all.
        SQLRETURN rc = SQLGetData(m_hStatement, static_cast<SQLUSMALLINT>(nColumn), SQL_C_CHAR, buffer,
                                  sizeof buffer, &length);
        if (rc != SQL_NO_DATA && !Succeeded(rc))
        {
            rText.Empty();
            return FALSE;
        }
        // A NULL, or no data before any part, reads as empty; SQL_NO_DATA after parts keeps what
        // was read.
        if (rc == SQL_NO_DATA || length == SQL_NULL_DATA)
        {
            if (bFirst)
                rText.Empty();
            return TRUE;
        }
        // A part that did not fit fills the buffer; the last part's length is
        // what remained.
        SQLLEN part = length == SQL_NO_TOTAL || length >= static_cast<SQLLEN>(sizeof buffer)
                          ? static_cast<SQLLEN>(sizeof buffer) - 1
                          : length;
        // A part with no embedded zero byte is assigned as a C string into the existing storage;
        // otherwise the explicit length keeps the bytes after the zero.
        if (bFirst && std::strlen(buffer) == static_cast<size_t>(part))
            rText = buffer;
        else if (bFirst)
            rText = CString(buffer, static_cast<int>(part));
        else
            rText += CString(buffer, static_cast<int>(part));
        bFirst = FALSE;
        if (rc == SQL_SUCCESS)
            return TRUE;
    }
}

const CStringArray* CDbStatement::Fetch()
{
    m_bFetchFailed = FALSE;
    if (m_hStatement == NULL || m_nColumns < 1)
        return NULL;
    SQLRETURN rc = SQLFetch(m_hStatement);
    if (!Succeeded(rc))
    {
        // Running out of rows is not a failure; only another error sets the flag.
        m_bFetchFailed = rc != SQL_NO_DATA;
        return NULL;
    }
    // Columns are read in ascending order, numbered from 1 for ODBC; one unreadable column fails
    // the whole row.
    for (int column = 0; column < m_nColumns; ++column)
    {
        if (!ReadColumn(column + 1, m_row[column]))
        {
            m_bFetchFailed = TRUE;
            return NULL;
        }
    }
    return &m_row;
}

int CDbStatement::Close()
{
    m_row.RemoveAll();
    m_nColumns = 0;
    m_bPrepared = FALSE;
    int result = 0;
    // The handle is freed before the bound values are cleared, so the driver never holds bindings
    // to released storage. m_hStatement is reset before the check, so a failed free reports the
    // connection's diagnostic.
    if (m_hStatement != NULL)
    {
        SQLRETURN rc = SQLFreeHandle(SQL_HANDLE_STMT, m_hStatement);
        m_hStatement = NULL;
        result = CheckResult(rc, "SQLFreeStmt");
    }
    m_values.clear();
    m_valueLengths.clear();
    return result;
}

int CDbStatement::CheckResult(short nReturnCode, LPCTSTR lpszRoutine)
{
    if (Succeeded(nReturnCode))
        return 0;

    // The statement's diagnostic; the connection's when there is no statement.
    SQLSMALLINT handleType = m_hStatement != NULL ? SQL_HANDLE_STMT : SQL_HANDLE_DBC;
    SQLHANDLE handle = m_hStatement != NULL ? m_hStatement : m_pConnection->GetConnectionHandle();
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER nativeError = 0;
    SQLSMALLINT messageLength = 0;
    std::vector<SQLCHAR> message(512, 0);
    // Only the first diagnostic record is read. A message longer than the buffer returns
    // SQL_SUCCESS_WITH_INFO with its full length and is read again into exactly that size; e.g. a
    // 700-character message gets 701 bytes. With no handle, or when reading fails, state and
    // message stay empty.
    if (handle != NULL)
    {
        SQLRETURN rc = SQLGetDiagRec(handleType, handle, 1, state, &nativeError, message.data(),
                                     static_cast<SQLSMALLINT>(message.size()), &messageLength);
        if (rc == SQL_SUCCESS_WITH_INFO && messageLength >= static_cast<SQLSMALLINT>(message.size()))
        {
            message.assign(static_cast<size_t>(messageLength) + 1, 0);
            SQLGetDiagRec(handleType, handle, 1, state, &nativeError, message.data(),
                          static_cast<SQLSMALLINT>(message.size()), &messageLength);
        }
        else if (!Succeeded(rc))
        {
            state[0] = 0;
            message[0] = 0;
        }
    }

    CString text = "*** DATABASE ERROR ***\n";
    text += "Routine ";
    text += lpszRoutine;
    text += "  State ";
    text += reinterpret_cast<const char*>(state);
    text += "\n";
    text += reinterpret_cast<const char*>(message.data());
    text += "\n";
    // Every failure shows the box; callers only see -1.
    AfxMessageBox(text, MB_OK);
    return -1;
}
} // namespace cfgdesk
