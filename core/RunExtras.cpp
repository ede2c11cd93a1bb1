/*
 * Turns one run's rows in the side tables into a single byte string and puts them back under a run
 * number the caller gives, even where the tables have other columns. pack writes a header and
 * then, for each table with rows, its name, column names, row count and typed values. unpack
 * parses the whole string through Reader before it inserts anything, so malformed bytes leave the
 * database unchanged. remove deletes what pack would read. unpack opens no transaction around its
 * inserts, so a caller that needs all or nothing has to hold one.
 */
#include "core/RunExtras.h"

#include "core/TouchLogStore.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <cstring>
#include <limits>

namespace {

constexpr char magic[4] = { 'M', 'X', '1', '\n' };

std::vector<std::string> columnsOf(SQLite::Database& db, std::string const& table)
{
    std::vector<std::string> columns;
    SQLite::Statement info(db, "SELECT name FROM pragma_table_info(?)");
    info.bind(1, table);
    while (info.executeStep())
        columns.push_back(info.getColumn(0).getString());
    return columns;
}

// Tables and views alike: the touch log is read and written through a view.
bool exists(SQLite::Database& db, std::string const& name)
{
    SQLite::Statement query(
        db, "SELECT count(*) FROM sqlite_master WHERE name = ? AND type IN ('table', 'view')");
    query.bind(1, name);
    return query.executeStep() && query.getColumn(0).getInt() > 0;
}

// A view's own rowid column is the table's, which a tablet gives anew.
bool carried(std::string const& column)
{
    // run is left out because unpack binds the new run number itself.
    return column != "run" && column != "rowid";
}

bool hasRunColumn(std::vector<std::string> const& columns)
{
    for (auto const& c : columns) {
        if (c == "run")
            return true;
    }
    return false;
}

// Names cannot be bound as parameters, so they go into the SQL as quoted identifiers, with inner
// quotes doubled: a"b becomes "a""b".
std::string quoted(std::string const& name)
{
    std::string q = "\"";
    for (char c : name) {
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + "\"";
}

// Lowest byte first whatever the machine: 258 is written as 2, 1, 0, 0. Reader::u32 is its
// counterpart.
void putU32(std::string& out, uint32_t v)
{
    char b[4] = { static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
        static_cast<char>(v >> 24) };
    out.append(b, 4);
}

// The length in front lets the text hold any byte, zeros included; "ab" takes 6 bytes.
void putText(std::string& out, std::string const& text)
{
    putU32(out, static_cast<uint32_t>(text.size()));
    out += text;
}

// A failure sticks: after the first read that does not fit, ok stays false, the position stands
// still and later reads give zero or empty. Callers can thus read several values and test ok once.
// The string is held by reference and must outlive the reader.
struct Reader {
    std::string const& bytes;
    size_t at { 0 };
    bool ok { true };

    bool need(size_t n)
    {
        // The position never passes the end, so the subtraction cannot wrap. Nothing is consumed
        // here.
        if (!ok || bytes.size() - at < n)
            ok = false;
        return ok;
    }
    uint32_t u32()
    {
        if (!need(4))
            return 0;
        auto const* p = reinterpret_cast<unsigned char const*>(bytes.data() + at);
        at += 4;
        // The top byte is widened first, because shifting a value of 128 or more by 24 would not
        // fit a signed int.
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    std::string text()
    {
        uint32_t n = u32();
        if (!need(n))
            return {};
        std::string t = bytes.substr(at, n);
        at += n;
        return t;
    }
    uint8_t byte()
    {
        if (!need(1))
            return 0;
        return static_cast<uint8_t>(bytes[at++]);
    }
    int64_t i64()
    {
        if (!need(8))
            return 0;
        int64_t v;
        std::memcpy(&v, bytes.data() + at, 8);
        at += 8;
        return v;
    }
};

// The form between parsing and inserting. Each row holds one value per entry of columns, in the
// same order, and only the field that its type names is filled.
struct PackedTable {
    std::string name;
    std::vector<std::string> columns;
    // One value per column and row: 0 null, 1 integer, 2 real, 3 text, 4 blob.
    struct Value {
        uint8_t type { 0 };
        int64_t integer { 0 };
        double real { 0 };
        std::string bytes;
    };
    std::vector<std::vector<Value>> rows;
};

// Where the run's rows of a side table lie: the touch log keeps a range per run instead
// of an index on run.
std::vector<std::pair<int64_t, int64_t>> rowidRanges(
    SQLite::Database& db, std::string const& table, int64_t run)
{
    if (table == TouchLogStore::eventTable)
        return TouchLogStore::rowidRanges(db, run);
    // The whole 64-bit range excludes no row, so one SELECT serves both kinds of table.
    return { { std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max() } };
}

} // namespace

std::vector<std::string> const& RunExtras::tables()
{
    // Decides what is packed and removed, and also which table names unpack accepts from the
    // bytes.
    static std::vector<std::string> const names { "TouchEvent", "RunQuality" };
    return names;
}

std::string RunExtras::pack(SQLite::Database& db, int64_t run)
{
    std::string out;
    uint32_t tableCount = 0;
    std::string body;
    for (auto const& table : tables()) {
        if (!exists(db, table))
            continue;
        auto all = columnsOf(db, table);
        // A table without a run column cannot be narrowed to one run, so it is passed over, as in
        // unpack and remove.
        if (!hasRunColumn(all))
            continue;
        std::vector<std::string> columns;
        std::string list;
        for (auto const& c : all) {
            if (!carried(c))
                continue;
            columns.push_back(c);
            list += (list.empty() ? "" : ", ") + quoted(c);
        }
        if (columns.empty())
            continue;
        SQLite::Statement rows(db,
            "SELECT " + list + " FROM " + quoted(table)
                + " WHERE run = ? AND rowid BETWEEN ? AND ? ORDER BY rowid");
        // The rows gather in a buffer of their own because their count, which is written before
        // them, is known only at the end.
        std::string tableRows;
        uint32_t rowCount = 0;
        for (auto const& [first, last] : rowidRanges(db, table, run)) {
            // A statement that has been stepped must be reset before it takes new bindings. The
            // ranges must not overlap, or a row would be packed twice.
            rows.reset();
            rows.bind(1, static_cast<int64_t>(run));
            rows.bind(2, first);
            rows.bind(3, last);
            while (rows.executeStep()) {
                ++rowCount;
                for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
                    auto column = rows.getColumn(i);
                    // The tag follows the value, not the column's declared type, since SQLite can
                    // hold different types in one column. An integer takes 9 bytes (tag and 8 in
                    // machine order), the text "ab" takes 7, a null just its tag.
                    if (column.isNull()) {
                        tableRows += '\0';
                    } else if (column.isInteger()) {
                        tableRows += '\1';
                        int64_t v = column.getInt64();
                        tableRows.append(reinterpret_cast<char const*>(&v), 8);
                    } else if (column.isFloat()) {
                        tableRows += '\2';
                        double v = column.getDouble();
                        tableRows.append(reinterpret_cast<char const*>(&v), 8);
                    } else if (column.isText()) {
                        tableRows += '\3';
                        putText(tableRows, column.getString());
                    } else {
                        tableRows += '\4';
                        putText(tableRows,
                            std::string(static_cast<char const*>(column.getBlob()), column.getBytes()));
                    }
                }
            }
        }
        if (!rowCount)
            continue;
        ++tableCount;
        putText(body, table);
        putU32(body, static_cast<uint32_t>(columns.size()));
        for (auto const& c : columns)
            putText(body, c);
        putU32(body, rowCount);
        body += tableRows;
    }
    // No rows at all gives an empty string without a header, which unpack accepts as nothing to
    // do.
    if (!tableCount)
        return {};
    out.append(magic, 4);
    putU32(out, tableCount);
    return out + body;
}

// Rows already stored under the run stay, since this only adds. True means the bytes were well
// formed, not that rows were written: tables and columns this database lacks are skipped silently.
bool RunExtras::unpack(SQLite::Database& db, int64_t run, std::string const& bytes)
{
    if (bytes.empty())
        return true;
    // Eight bytes are the magic and the table count, the least that pack writes when it writes
    // anything.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), magic, 4) != 0)
        return false;
    Reader in { bytes, 4 };
    uint32_t tableCount = in.u32();
    std::vector<PackedTable> packed;
    for (uint32_t t = 0; t < tableCount && in.ok; ++t) {
        PackedTable table;
        table.name = in.text();
        uint32_t columnCount = in.u32();
        // Each name takes at least its 4 length bytes, so a count above the bytes left cannot be
        // right. The break leaves ok false, and the check after the loop turns that into a
        // refusal.
        if (!in.need(columnCount))
            break;
        for (uint32_t c = 0; c < columnCount && in.ok; ++c)
            table.columns.push_back(in.text());
        uint32_t rowCount = in.u32();
        if (!in.need(rowCount))
            break;
        for (uint32_t r = 0; r < rowCount && in.ok; ++r) {
            std::vector<PackedTable::Value> row(columnCount);
            for (auto& v : row) {
                v.type = in.byte();
                if (v.type == 1)
                    v.integer = in.i64();
                else if (v.type == 2) {
                    // Read as an integer and copied bit for bit, the reverse of how pack appended
                    // the double.
                    int64_t raw = in.i64();
                    std::memcpy(&v.real, &raw, 8);
                } else if (v.type == 3 || v.type == 4)
                    v.bytes = in.text();
                else if (v.type != 0)
                    in.ok = false;
            }
            table.rows.push_back(std::move(row));
        }
        packed.push_back(std::move(table));
    }
    // Bytes left over after the last table are refused as well. This stands before the first
    // insert on purpose.
    if (!in.ok || in.at != bytes.size())
        return false;

    for (auto const& table : packed) {
        bool known = false;
        for (auto const& name : tables())
            known = known || name == table.name;
        if (!known || !exists(db, table.name))
            continue;
        auto present = columnsOf(db, table.name);
        if (!hasRunColumn(present))
            continue;
        // Positions of the packed columns that exist here, in step with the names and marks.
        // Packed a, b, c against a table with run, a, c gives kept 0 and 2, the columns run, "a",
        // "c" and three marks. Columns known only here are not named in the INSERT and get their
        // defaults.
        std::vector<int> kept;
        std::string list = "run";
        std::string marks = "?";
        for (int c = 0; c < static_cast<int>(table.columns.size()); ++c) {
            for (auto const& p : present) {
                if (p == table.columns[c] && carried(p)) {
                    kept.push_back(c);
                    list += ", " + quoted(p);
                    marks += ", ?";
                    break;
                }
            }
        }
        SQLite::Statement insert(
            db, "INSERT INTO " + quoted(table.name) + " (" + list + ") VALUES (" + marks + ")");
        for (auto const& row : table.rows) {
            insert.reset();
            insert.clearBindings();
            insert.bind(1, static_cast<int64_t>(run));
            for (int k = 0; k < static_cast<int>(kept.size()); ++k) {
                auto const& v = row[kept[k]];
                // Parameter 1 is the run, so the first kept column binds at 2.
                int at = k + 2;
                switch (v.type) {
                case 1:
                    insert.bind(at, static_cast<int64_t>(v.integer));
                    break;
                case 2:
                    insert.bind(at, v.real);
                    break;
                case 3:
                    insert.bind(at, v.bytes);
                    break;
                case 4:
                    insert.bind(at, v.bytes.data(), static_cast<int>(v.bytes.size()));
                    break;
                default:
                    insert.bind(at);
                    break;
                }
            }
            insert.exec();
        }
        // Comes after the row loop, so that all of this table's rows are in by then.
        if (table.name == TouchLogStore::eventTable && db.tableExists("TouchEventData"))
            TouchLogStore::coverNewRows(db);
    }
    return true;
}

void RunExtras::remove(SQLite::Database& db, int64_t run)
{
    for (auto const& table : tables()) {
        if (!exists(db, table) || !hasRunColumn(columnsOf(db, table)))
            continue;
        // Where the touch log has its data table, its own store does the removal and the plain
        // DELETE is skipped; otherwise TouchEvent is cleared like any other table.
        if (table == TouchLogStore::eventTable && db.tableExists("TouchEventData")) {
            TouchLogStore::removeTouches(db, run);
            continue;
        }
        SQLite::Statement remove(db, "DELETE FROM " + quoted(table) + " WHERE run = ?");
        remove.bind(1, static_cast<int64_t>(run));
        remove.exec();
    }
}
