#!/usr/bin/env bash
# The database of the database import, made with Debian sqlite3, and the cells `sqlite3 -csv`
# reads from it (the ODBC driver of the tests is Debian libsqliteodbc's "SQLite3").
# Writes tests/impexp/data/db_fixture.sqlite and tests/impexp/data/db_fixture_sqlite3.csv.
# Run from the repository root: bash tests/reference/impexp_database.sh
set -eu
out=tests/impexp/data
rm -f "$out/db_fixture.sqlite"
sqlite3 "$out/db_fixture.sqlite" <<'SQL'
CREATE TABLE samples (name TEXT, a TEXT, b REAL, c TEXT);
INSERT INTO samples VALUES ('S1', '1.5', 2.25, 'abc');
INSERT INTO samples VALUES ('S2', '', 3, '12abc');
INSERT INTO samples VALUES ('S3', 'nan', NULL, 'inf');
INSERT INTO samples VALUES ('S4', '-7', NULL, '1e3');
CREATE TABLE empty (x REAL);
SQL
sqlite3 -csv -header "$out/db_fixture.sqlite" 'SELECT * FROM samples' > "$out/db_fixture_sqlite3.csv"
