-- Schema of the starter profile database.
-- The build runs this file, then profile_rows.sql, against a new empty file.

-- These only take effect before the first table exists. The journal stays the default
-- rollback journal (not WAL), which keeps the header's read and write versions at 1.
PRAGMA page_size = 1024;
PRAGMA encoding = 'UTF-8';
PRAGMA auto_vacuum = NONE;

-- The statement text is stored in the file as written, layout included: it is long enough to
-- continue on two overflow pages, which the 16-page size of the file counts on.

CREATE TABLE profile (
    profile_id                 INTEGER NOT NULL PRIMARY KEY,
    profile_profileNumber      INTEGER UNIQUE,
    profile_pidSampleRate      INTEGER,
    profile_pidProportional    REAL,
    profile_pidDifferential    REAL,
    profile_pidIntegral        REAL,
    profile_description        TEXT,
    profile_phase1             TEXT,
    profile_beginTemperature1  REAL,
    profile_endTemperature1    REAL,
    profile_time1              INTEGER,
    profile_fanspeed1          INTEGER,
    profile_phase2             TEXT,
    profile_beginTemperature2  REAL,
    profile_endTemperature2    REAL,
    profile_time2              INTEGER,
    profile_fanspeed2          INTEGER,
    profile_phase3             TEXT,
    profile_beginTemperature3  REAL,
    profile_endTemperature3    REAL,
    profile_time3              INTEGER,
    profile_fanspeed3          INTEGER,
    profile_phase4             TEXT,
    profile_beginTemperature4  REAL,
    profile_endTemperature4    REAL,
    profile_time4              INTEGER,
    profile_fanspeed4          INTEGER,
    profile_phase5             TEXT,
    profile_beginTemperature5  REAL,
    profile_endTemperature5    REAL,
    profile_time5              INTEGER,
    profile_fanspeed5          INTEGER,
    profile_phase6             TEXT,
    profile_beginTemperature6  REAL,
    profile_endTemperature6    REAL,
    profile_time6              INTEGER,
    profile_fanspeed6          INTEGER,
    profile_phase7             TEXT,
    profile_beginTemperature7  REAL,
    profile_endTemperature7    REAL,
    profile_time7              INTEGER,
    profile_fanspeed7          INTEGER,
    profile_phase8             TEXT,
    profile_beginTemperature8  REAL,
    profile_endTemperature8    REAL,
    profile_time8              INTEGER,
    profile_fanspeed8          INTEGER,
    profile_phase9             TEXT,
    profile_beginTemperature9  REAL,
    profile_endTemperature9    REAL,
    profile_time9              INTEGER,
    profile_fanspeed9          INTEGER,
    profile_phase10            TEXT,
    profile_beginTemperature10 REAL,
    profile_endTemperature10   REAL,
    profile_time10             INTEGER,
    profile_fanspeed10         INTEGER
);
