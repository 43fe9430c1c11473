/*
 * Keeps announced games in an SQLite file and answers parsed queries against it. listdopen opens
 * the file and registers the SQL function network(). It creates the schema and a temporary
 * per-connection table that triggers keep in step with each entry's network, then prepares every
 * statement once. start, exec and single reset, rebind and step those statements. listdrun runs
 * each query under the store's mutex; listdanswer parses a target first. Expiry is a comparison of
 * each entry's seen stamp with now minus the expiry.
 */
#include "store.h"

#include <mutex>
#include <sqlite3.h>

#include "address.h"

// Indexes into queries and TListdStore::q; Q_COUNT sizes both and so must stay last.
enum {
    Q_PURGE, Q_COUNTADDR, Q_COUNTNET, Q_COUNTALL, Q_EXISTS, Q_UPSERT, Q_REMOVE, Q_LISTALL, Q_LISTGAME, Q_COUNT
};

// Parameters ?1, ?2 and so on are bound in argument order by bindat.
static const char *queries[Q_COUNT] = {
    "DELETE FROM entries WHERE seen < ?1",
    "SELECT COUNT(*) FROM entries WHERE address = ?1",
    "SELECT COUNT(*) FROM entrynet WHERE network = ?1",
    "SELECT COUNT(*) FROM entries",
    "SELECT 1 FROM entries WHERE address = ?1 AND game = ?2",
    "INSERT INTO entries (address, game, server, seen) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (address, game) DO UPDATE SET server = excluded.server, seen = excluded.seen",
    "DELETE FROM entries WHERE address = ?1 AND game = ?2",
    "SELECT game, server, address FROM entries WHERE seen >= ?1 ORDER BY id",
    "SELECT game, server, address FROM entries WHERE seen >= ?1 AND game = ?2 ORDER BY id",
};

// UNIQUE (address, game) is the conflict the upsert relies on; the seen index serves the purge and
// the expiry cut-off in listings.
static const char SCHEMA[] =
    "PRAGMA journal_mode = WAL;"
    "PRAGMA synchronous = NORMAL;"
    "CREATE TABLE IF NOT EXISTS entries ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " address TEXT NOT NULL, game TEXT NOT NULL, server TEXT NOT NULL, seen INTEGER NOT NULL,"
    " UNIQUE (address, game));"
    "CREATE INDEX IF NOT EXISTS entries_seen ON entries (seen);";

// The network of every entry, kept beside the file for this connection only
// (the file stays as it was, readable and writable without our functions)
// so the per-network cap is an index look-up, not a pass over the list.
static const char NETWORKS[] =
    "CREATE TEMP TABLE entrynet (id INTEGER PRIMARY KEY, network TEXT NOT NULL);"
    "CREATE INDEX temp.entrynet_network ON entrynet (network);"
    "INSERT INTO entrynet SELECT id, network(address) FROM main.entries;"
    "CREATE TEMP TRIGGER entrynet_add AFTER INSERT ON main.entries BEGIN"
    " INSERT OR REPLACE INTO entrynet VALUES (new.id, network(new.address)); END;"
    "CREATE TEMP TRIGGER entrynet_drop AFTER DELETE ON main.entries BEGIN"
    " DELETE FROM entrynet WHERE id = old.id; END;";

// q holds statements owned by the store and finalized in listdclose; lock serializes every use,
// since the connection is opened without SQLite's own mutex.
struct TListdStore {
    sqlite3 *db = nullptr;
    sqlite3_stmt *q[Q_COUNT] = {};
    int expiry = LISTD_EXPIRY;
    std::mutex lock;
};

void listdclose(TListdStore *st)
{
    if (!st)
        return;
    // Also runs after a failed open, when some statements are still null; finalizing null does
    // nothing.
    for (sqlite3_stmt *s : st->q)
        sqlite3_finalize(s);
    sqlite3_close(st->db);
    delete st;
}

// network(address) in SQL, for the table above.
static void networkof(sqlite3_context *ctx, int, sqlite3_value **args)
{
    // A NULL address is treated as an empty string.
    const unsigned char *a = sqlite3_value_text(args[0]);
    std::string net = listdnetwork(a ? (const char *)a : "");
    // SQLITE_TRANSIENT makes SQLite copy the text before net is destroyed.
    sqlite3_result_text(ctx, net.data(), (int)net.size(), SQLITE_TRANSIENT);
}

TListdStore *listdopen(const std::string &path, int expiry, std::string &err)
{
    TListdStore *st = new TListdStore;
    st->expiry = expiry;
    int rc = sqlite3_open_v2(path.c_str(), &st->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_busy_timeout(st->db, 2000);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(st->db, "network", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, networkof,
                                     nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(st->db, SCHEMA, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(st->db, NETWORKS, nullptr, nullptr, nullptr);
    // Stops at the first failure, leaving the remaining statements null for listdclose.
    for (int i = 0; i < Q_COUNT && rc == SQLITE_OK; i++)
        rc = sqlite3_prepare_v2(st->db, queries[i], -1, &st->q[i], nullptr);
    if (rc != SQLITE_OK) {
        // The library's message is used whenever a handle was returned, even if opening failed.
        err = path + ": " + (st->db ? sqlite3_errmsg(st->db) : "cannot open");
        listdclose(st);
        return nullptr;
    }
    return st;
}

// Binds the arguments in order: strings as text, numbers as integers.
template <typename... Rest> static sqlite3_stmt *bindat(sqlite3_stmt *s, int at, const std::string &v, const Rest &...rest);
template <typename... Rest> static sqlite3_stmt *bindat(sqlite3_stmt *s, int at, long long v, const Rest &...rest);
// Base case: no arguments left.
static sqlite3_stmt *bindat(sqlite3_stmt *s, int) { return s; }
template <typename... Rest> static sqlite3_stmt *bindat(sqlite3_stmt *s, int at, const std::string &v, const Rest &...rest)
{
    sqlite3_bind_text(s, at, v.data(), (int)v.size(), SQLITE_TRANSIENT);
    return bindat(s, at + 1, rest...);
}
template <typename... Rest> static sqlite3_stmt *bindat(sqlite3_stmt *s, int at, long long v, const Rest &...rest)
{
    sqlite3_bind_int64(s, at, v);
    return bindat(s, at + 1, rest...);
}
template <typename... Args> static sqlite3_stmt *start(TListdStore *st, int which, const Args &...args)
{
    sqlite3_stmt *s = st->q[which];
    // Resetting and clearing the bindings drops any state left from the statement's previous use.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return bindat(s, 1, args...);
}

// Runs a statement to its end; 1 when it went through.
template <typename... Args> static int exec(TListdStore *st, int which, const Args &...args)
{
    sqlite3_stmt *s = start(st, which, args...);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    // A statement that yields a row still counts as having gone through.
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// The first column of the first row, 0 when there is none; -1 on an error.
template <typename... Args> static long long single(TListdStore *st, int which, const Args &...args)
{
    sqlite3_stmt *s = start(st, which, args...);
    int rc = sqlite3_step(s);
    // For example, Q_EXISTS gives 1 for a known pair, 0 for an unknown one and -1 on failure.
    long long v = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : rc == SQLITE_DONE ? 0 : -1;
    sqlite3_reset(s);
    return v;
}

static std::string column(sqlite3_stmt *s, int col)
{
    const unsigned char *t = sqlite3_column_text(s, col);
    // Copies by byte length; a NULL column becomes an empty string.
    return t ? std::string((const char *)t, sqlite3_column_bytes(s, col)) : std::string();
}

static TListdAnswer answer(int status, const std::string &body)
{
    TListdAnswer a;
    a.status = status;
    a.body = body;
    return a;
}

static TListdAnswer announce(TListdStore *st, const TListdQuery &q, const std::string &address, long long now)
{
    // Expired entries are purged first, so they never count toward the limits below.
    if (!exec(st, Q_PURGE, now - st->expiry))
        return answer(500, "");
    long long known = single(st, Q_EXISTS, address, q.game);
    if (known < 0)
        return answer(500, "");
    // Limits apply only to a new (address, game) pair. An address holding 4 entries may still
    // refresh each of them, but a fifth game gets 429.
    if (!known) {
        // The three counts are per address, for the whole list and, via the entrynet index, per
        // network.
        long long mine = single(st, Q_COUNTADDR, address), all = single(st, Q_COUNTALL);
        long long near = single(st, Q_COUNTNET, listdnetwork(address));
        if (mine < 0 || near < 0 || all < 0)
            return answer(500, "");
        if (mine >= LISTD_PERADDRESS || near >= LISTD_PERNETWORK || all >= LISTD_TOTAL)
            return answer(429, "too many games\n");
    }
    if (!exec(st, Q_UPSERT, address, q.game, q.server, now))
        return answer(500, "");
    return answer(200, "OK\n");
}

static TListdAnswer list(TListdStore *st, const TListdQuery &q, long long now)
{
    // The cut-off is now - expiry, and seen equal to it still lists. With expiry 130 and now 1000,
    // seen 870 is listed and 869 is not, matching the purge's seen < cut-off.
    sqlite3_stmt *s = q.game.empty() ? start(st, Q_LISTALL, now - st->expiry)
                                     : start(st, Q_LISTGAME, now - st->expiry, q.game);
    std::string body;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        body += column(s, 0) + "\n" + column(s, 1) + "\n" + column(s, 2) + "\n";
    sqlite3_reset(s);
    // The loop ends on SQLITE_DONE or on an error, and only the first gives 200.
    return rc == SQLITE_DONE ? answer(200, body) : answer(500, "");
}

TListdAnswer listdrun(TListdStore *st, const TListdQuery &q, const std::string &address, long long now)
{
    // The lock spans the whole operation, so announce's purge, counts and upsert are not
    // interleaved with another request.
    std::lock_guard<std::mutex> hold(st->lock);
    switch (q.opt) {
    case LISTD_ADD:
    case LISTD_REF:
        return announce(st, q, address, now);
    case LISTD_REM:
        // Removing an absent entry still answers OK.
        return exec(st, Q_REMOVE, address, q.game) ? answer(200, "OK\n") : answer(500, "");
    case LISTD_LIST:
        return list(st, q, now);
    }
    // Only an opt outside the four codes reaches this.
    return answer(400, "bad request\n");
}

TListdAnswer listdanswer(TListdStore *st, const std::string &target, const std::string &address, long long now)
{
    TListdQuery q;
    // Parse failures take their status from listdparse.
    int status = listdparse(target, q);
    if (status)
        return answer(status, "bad request\n");
    return listdrun(st, q, address, now);
}
