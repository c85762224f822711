#!/usr/bin/env bash
# Runs a command beside a private PostgreSQL server: a new cluster in a temporary folder,
# owned by and running as an unprivileged user (as root: the "postgres" system user of
# Debian's package), listening on 127.0.0.1 on a free port and on a socket in that folder.
# The command gets SCOPRA_TEST_POSTGRES, the connection string of an empty database; the
# PostgreSQL tests of the archive index run against it. The server is stopped and the folder
# removed whatever the command's outcome; the command's exit code is this script's.
#
#   scripts/with-postgres.sh ctest --preset default -R archive
set -euo pipefail
cd "$(dirname "$0")/.."

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
    scripts/setup.sh
    bindir=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
fi

as_owner=()
owner=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
    owner=postgres
    as_owner=(runuser -u "$owner" --)
fi

folder=$(mktemp -d /tmp/scopra-postgres.XXXXXX)
chown "$owner" "$folder"
stop() {
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$folder"
}
trap stop EXIT

"${as_owner[@]}" "$bindir/initdb" -D "$folder/data" -U scopra --auth=trust -E UTF8 \
    --no-sync >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; exit 1; }

# A free port: nothing answers on it; another server taking it meanwhile makes the start fail,
# and the next port is tried.
port=""
for candidate in $(seq 54320 54420); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
        continue
    fi
    if "${as_owner[@]}" "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w \
        -o "-c listen_addresses=127.0.0.1 -p $candidate -k $folder -c fsync=off" \
        start >/dev/null 2>&1; then
        port=$candidate
        break
    fi
done
if [ -z "$port" ]; then
    echo "with-postgres: the test server did not start" >&2
    cat "$folder/server.log" >&2 || true
    exit 1
fi
"$bindir/createdb" -h 127.0.0.1 -p "$port" -U scopra scopra_test

export SCOPRA_TEST_POSTGRES="postgresql://scopra@127.0.0.1:$port/scopra_test"
set +e
"$@"
status=$?
set -e
exit $status
