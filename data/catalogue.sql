-- The empty catalogue database: the schema version table and table Browser.
-- Built into nbrowser.mdb (SQLite) at build time; the same statements create
-- the tables on a shared database server.
--
-- Browser's columns are read by position: RouterName to ModDate are positions
-- 0 to 8, Spare1 and Spare2 (never read or written) 9 and 10, FileName 11,
-- Loadable 12 and Selected 13. The flags default to 0; Current is an integer,
-- Loadable and Selected are floating-point columns. Texts are wider than the
-- host's own limits, so that any Linux path and any imported name fit.

CREATE TABLE AmbrelDbVer (
    Ver INTEGER NOT NULL
);

INSERT INTO AmbrelDbVer (Ver) VALUES (3);

CREATE TABLE Browser (
    RouterName VARCHAR(255),
    ConfigName VARCHAR(255),
    HWType VARCHAR(255),
    SWVer VARCHAR(255),
    SWLic VARCHAR(255),
    Current INTEGER DEFAULT 0,
    HWAddr VARCHAR(32),
    IPAddr VARCHAR(32),
    ModDate VARCHAR(32),
    Spare1 VARCHAR(255),
    Spare2 VARCHAR(255),
    FileName VARCHAR(4096),
    Loadable FLOAT DEFAULT 0,
    Selected FLOAT DEFAULT 0
);
