#!/usr/bin/env bash
# The catalogue's statements against a PostgreSQL server started here: a new
# cluster in a temporary directory, reachable only through a Unix socket in
# that directory, run by an unprivileged user (the server refuses root: as
# root the script runs it as "nobody"). The tables come from the catalogue's
# schema; the catalogue's data source in a private odbc.ini names the server.
# Exits 77 (skipped) with the reason when something it needs is missing.
# Usage: postgres_test.sh <cfgdesk_tests> <catalogue.sql>
set -euo pipefail
tests=${1:?usage: postgres_test.sh <cfgdesk_tests> <catalogue.sql>}
schema=${2:?usage: postgres_test.sh <cfgdesk_tests> <catalogue.sql>}
tests=$(realpath "$tests")
schema=$(realpath "$schema")

skip() {
  echo "postgres_test: skipped: $*"
  exit 77
}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[[ -n "$bindir" && -x "$bindir/initdb" && -x "$bindir/pg_ctl" && -x "$bindir/psql" ]] ||
  skip "the PostgreSQL server is not installed (package postgresql)"
odbcinst -q -d -n "PostgreSQL ANSI" >/dev/null 2>&1 ||
  skip "the PostgreSQL ODBC driver is not installed (package odbc-postgresql)"

as_server=()
if [[ $(id -u) -eq 0 ]]; then
  command -v setpriv >/dev/null || skip "setpriv is missing, so the server cannot run unprivileged"
  as_server=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/catalogue-pg.XXXXXX")
[[ ${#as_server[@]} -eq 0 ]] || chown nobody:nogroup "$dir"
port=5432
stop_server() {
  if [[ -f "$dir/data/postmaster.pid" ]]; then
    (cd "$dir" && "${as_server[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1) || true
  fi
  rm -rf "$dir"
}
trap stop_server EXIT

cd "$dir"
"${as_server[@]}" "$bindir/initdb" -D "$dir/data" -U catalogue -A trust -E SQL_ASCII --locale=C \
  >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log"; exit 1; }
"${as_server[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
  -o "-k $dir -p $port -c listen_addresses='' -c fsync=off" start >/dev/null ||
  { cat "$dir/server.log"; exit 1; }

psql() { "$bindir/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U catalogue "$@"; }
psql -d postgres -c "create database catalogue"
psql -d catalogue -f "$schema"

cat >"$dir/odbc.ini" <<INI
[Orrindel Router Configurator DB]
Driver=PostgreSQL ANSI
Servername=$dir
Port=$port
Database=catalogue
Username=catalogue
INI

ODBCINI="$dir/odbc.ini" CATALOGUE_SERVER=1 "$tests" --gtest_filter='CatalogueServer.*'
