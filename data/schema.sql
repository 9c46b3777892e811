-- The trainer's database: seven tables with their columns in storage order.
-- Every INSERT of the program is positional (it names no columns), so the order of the
-- columns below is part of the file format and must not change.
-- clients, protocols, tests and batch take their ids from SQLITE_SEQUENCE and therefore
-- need AUTOINCREMENT. Each statement ends with a semicolon at the end of a line.

CREATE TABLE clients (
    client_UNID INTEGER PRIMARY KEY AUTOINCREMENT,
    client_CREATION INTEGER,
    client_GENDER INTEGER,
    client_FIRSTNAME TEXT,
    client_LASTNAME TEXT,
    client_DOB INTEGER,
    objective_UNID INTEGER,
    client_HEIGHT INTEGER,
    client_MASS INTEGER,
    client_COUNTRY INTEGER,
    client_OCCUPATION TEXT,
    client_GROUP TEXT,
    client_POSITION TEXT,
    client_PHONE_1 TEXT,
    client_PHONE_2 TEXT,
    client_EMAIL TEXT,
    client_SPARE_TEXT TEXT,
    client_SPARE_INT INTEGER
);

CREATE TABLE objectives (
    objective_UNID INTEGER PRIMARY KEY,
    objective_DESCRIPTION TEXT
);

CREATE TABLE countries (
    country_ID INTEGER PRIMARY KEY,
    country_NAME TEXT
);

CREATE TABLE protocoltypes (
    protocol_TYPE INTEGER PRIMARY KEY,
    protocol_TYPE_NAME TEXT
);

CREATE TABLE protocols (
    protocol_UNID INTEGER PRIMARY KEY AUTOINCREMENT,
    protocol_PANEL_TYPE INTEGER,
    protocol_CREATION INTEGER,
    protocol_NAME TEXT,
    protocol_TYPE INTEGER,
    protocol_COMMENT TEXT,
    protocol_INTERVAL INTEGER,
    protocol_RAND_MIN INTEGER,
    protocol_RAND_MAX INTEGER,
    protocol_INTENSITY INTEGER,
    protocol_GO_COLOUR INTEGER,
    protocol_GO_CUSTOM1 INTEGER,
    protocol_GO_CUSTOM2 INTEGER,
    protocol_NOGO_COLOUR INTEGER,
    protocol_NOGO_CUSTOM1 INTEGER,
    protocol_NOGO_CUSTOM2 INTEGER,
    protocol_ADJACENCY_X INTEGER,
    protocol_ADJACENCY_Y INTEGER,
    protocol_LIGHT_COUNT INTEGER,
    protocol_PRESET INTEGER,
    protocol_SPARE_INT INTEGER
);

CREATE TABLE lights (
    light_UNID INTEGER PRIMARY KEY,
    protocol_UNID INTEGER,
    light_AUX INTEGER,
    light_Q INTEGER,
    light_L INTEGER
);

CREATE TABLE tests (
    test_UNID INTEGER PRIMARY KEY AUTOINCREMENT,
    batch_UNID INTEGER,
    client_UNID INTEGER,
    protocol_UNID INTEGER,
    test_PANEL_TYPE INTEGER,
    test_CREATION INTEGER,
    test_TYPE INTEGER,
    test_COMMENT TEXT,
    test_INTERVAL INTEGER,
    test_RAND_MIN INTEGER,
    test_RAND_MAX INTEGER,
    test_INTENSITY INTEGER,
    test_GO_COLOUR INTEGER,
    test_GO_CUSTOM1 INTEGER,
    test_GO_CUSTOM2 INTEGER,
    test_NOGO_COLOUR INTEGER,
    test_NOGO_CUSTOM1 INTEGER,
    test_NOGO_CUSTOM2 INTEGER,
    test_ADJACENCY_X INTEGER,
    test_ADJACENCY_Y INTEGER,
    test_LIGHT_COUNT INTEGER,
    test_RT_MIN INTEGER,
    test_RT_AVE INTEGER,
    test_RT_MAX INTEGER,
    test_RT_TOTAL INTEGER,
    test_SPARE_REAL REAL,
    test_RT_GOHITS REAL,
    test_RT_NOGOHITS REAL,
    test_PROTOCOL_MOD INTEGER,
    test_SPARE_INT INTEGER,
    test_SPARE_INT2 INTEGER
);

CREATE TABLE results (
    result_UNID INTEGER PRIMARY KEY,
    test_UNID INTEGER,
    result_AUX INTEGER,
    result_Q INTEGER,
    result_L INTEGER,
    result_TIME1 INTEGER,
    result_TIME2 INTEGER
);

CREATE TABLE batch (
    batch_UNID INTEGER PRIMARY KEY AUTOINCREMENT
);

-- The lookups every window makes: a protocol's steps, a client's tests, a batch's tests,
-- a test's steps.
CREATE INDEX lights_by_protocol ON lights (protocol_UNID);
CREATE INDEX tests_by_client ON tests (client_UNID);
CREATE INDEX tests_by_batch ON tests (batch_UNID);
CREATE INDEX results_by_test ON results (test_UNID);
-- A protocol's tests for the clinic norms, and one client's tests of one protocol for the
-- change figures. It holds every column they read, so a protocol's thousands of tests are
-- read off the index instead of from all over the table (a save costs a little more;
-- kez-bench results measures it).
CREATE INDEX tests_by_protocol ON tests (protocol_UNID, client_UNID, test_RT_AVE, test_CREATION, test_PROTOCOL_MOD, batch_UNID);

-- The results search sorts a clinic's whole history by these; with an index SQLite returns
-- the first page in order instead of sorting every test (a save costs a little more).
CREATE INDEX tests_by_creation ON tests (test_CREATION);
CREATE INDEX tests_by_rt_ave ON tests (test_RT_AVE);
CREATE INDEX tests_by_rt_min ON tests (test_RT_MIN);
CREATE INDEX tests_by_rt_max ON tests (test_RT_MAX);
CREATE INDEX tests_by_rt_total ON tests (test_RT_TOTAL);
CREATE INDEX tests_by_rt_gohits ON tests (test_RT_GOHITS);
CREATE INDEX tests_by_rt_nogohits ON tests (test_RT_NOGOHITS);
CREATE INDEX tests_by_light_count ON tests (test_LIGHT_COUNT);
