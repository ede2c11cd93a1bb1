/*
 * Saves the ordered patient list as one row of packed blobs and takes it back only if it still
 * adds up. write packs a PatientIndex and stores it with the rules string and the list's own
 * fingerprint; read checks the rules, fills buffers from the blobs, rebuilds the list and
 * recomputes the fingerprint from it. read does not look at the patient table: it hands out the
 * stored fingerprint, to be compared with the bytes of ofTable. That comparison works because both
 * sides go through the same add.
 */
#include "core/PatientListCopy.h"

#include "platform/services/NameKeys.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <cstring>
#include <sqlite3.h>
#include <utility>

namespace {

using Fingerprint = PatientListCopy::Fingerprint;

constexpr char const* copyTable = "PatientListCopy";

// What the copy was made under: the rules of the keys that ordered it and the shape of
// its bytes.
std::string copyRules()
{
    // With a 4-byte int this ends in "; packed 1, 4-byte ids". The string is compared whole, so a
    // change to the packed layout must change it too, or read would take old bytes for the new
    // shape.
    return Platform::NameKeys::version() + "; packed 1, " + std::to_string(sizeof(int)) + "-byte ids";
}

// Each step can be undone (xor with a right shift, multiplication by an odd number), so two
// different inputs never meet in one output.
uint64_t mix(uint64_t h)
{
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

uint64_t hash(int idUser, std::string_view nombre, uint64_t seed)
{
    // The id fills the upper 32 bits. The length goes in because the tail is padded with zeros:
    // without it "ab" and "ab" followed by a zero byte would hash alike.
    uint64_t h = mix(seed ^ (static_cast<uint64_t>(static_cast<uint32_t>(idUser)) << 32) ^ nombre.size());
    size_t i = 0;
    for (; i + 8 <= nombre.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, nombre.data() + i, 8);
        h = mix(h ^ word);
    }
    // Takes the 0 to 7 bytes left over: an 11-byte name gives one word of 8 and a tail of 3, the
    // other five bytes staying zero.
    uint64_t tail = 0;
    std::memcpy(&tail, nombre.data() + i, nombre.size() - i);
    return mix(h ^ tail ^ seed);
}

std::string textOf(SQLite::Column const& column)
{
    return column.isNull() ? std::string() : column.getString();
}

// The column's bytes without a copy; valid until the statement steps on.
std::string_view viewOf(SQLite::Column const& column)
{
    // SQLite returns a null pointer for NULL and for an empty blob alike; both become an empty
    // view.
    auto const* data = static_cast<char const*>(column.getBlob());
    return data ? std::string_view(data, static_cast<size_t>(column.getBytes())) : std::string_view();
}

} // namespace

// Unsigned sums wrap and can be added in any order. A patient added twice counts twice, where a
// xor would cancel out.
void PatientListCopy::Fingerprint::add(int idUser, std::string_view nombre)
{
    ++m_count;
    m_first += hash(idUser, nombre, 0x9E3779B97F4A7C15ull);
    m_second += hash(idUser, nombre, 0xD1B54A32D192ED03ull);
}

// Undoes add only when given the very id and name that were added; a rename is therefore a remove
// with the old name and an add with the new one.
void PatientListCopy::Fingerprint::remove(int idUser, std::string_view nombre)
{
    --m_count;
    m_first -= hash(idUser, nombre, 0x9E3779B97F4A7C15ull);
    m_second -= hash(idUser, nombre, 0xD1B54A32D192ED03ull);
}

// 24 bytes in the machine's own byte order, meant for comparing byte for byte.
std::string PatientListCopy::Fingerprint::bytes() const
{
    uint64_t const parts[3] = { m_count, m_first, m_second };
    return std::string(reinterpret_cast<char const*>(parts), sizeof parts);
}

Fingerprint PatientListCopy::ofTable(SQLite::Database& db)
{
    // Summed inside SQLite by a function of this connection, so that a hundred thousand
    // patients are not handed over one row at a time.
    auto step = [](sqlite3_context* context, int, sqlite3_value** values) {
        auto* fingerprint = static_cast<Fingerprint*>(sqlite3_user_data(context));
        auto const* text = static_cast<char const*>(sqlite3_value_blob(values[1]));
        fingerprint->add(sqlite3_value_int(values[0]),
            text ? std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(values[1])))
                 : std::string_view());
    };
    // The result lives in the local fingerprint, not in the aggregate's context, so there is
    // nothing to return and the select yields NULL.
    auto final = [](sqlite3_context*) {};
    Fingerprint fingerprint;
    int code = sqlite3_create_function_v2(db.getHandle(), "marevo_patient_fingerprint", 2, SQLITE_UTF8,
        &fingerprint, nullptr, step, final, nullptr);
    if (code != SQLITE_OK)
        throw SQLite::Exception(db.getHandle(), code);
    // The registered function points at a local variable, so it must be taken off the connection
    // on every way out, also when the select throws.
    struct Unregister {
        sqlite3* db;
        ~Unregister()
        {
            sqlite3_create_function_v2(db, "marevo_patient_fingerprint", 2, SQLITE_UTF8, nullptr, nullptr,
                nullptr, nullptr, nullptr);
        }
    } unregister { db.getHandle() };
    db.exec("select marevo_patient_fingerprint(idUser, nombre) from User WHERE activo=1");
    return fingerprint;
}

Fingerprint PatientListCopy::of(PatientIndex const& index)
{
    Fingerprint fingerprint;
    for (size_t i = 0; i < index.size(); ++i)
        fingerprint.add(index.idAt(i), index.nameAt(i));
    return fingerprint;
}

bool PatientListCopy::usable(SQLite::Database& db)
{
    if (!db.tableExists(copyTable))
        return false;
    SQLite::Statement rules(db, std::string("select rules from ") + copyTable + " where rowid = 1");
    return rules.executeStep() && textOf(rules.getColumn(0)) == copyRules();
}

std::optional<PatientListCopy::Stored> PatientListCopy::read(SQLite::Database& db)
{
    // Keeps the rules, fingerprint and blobs from coming from two different copies. It is never
    // committed, as its end only has to release the read. SQLite does not nest BEGIN, so the
    // caller must have no transaction open.
    SQLite::Transaction reading(db);
    if (!db.tableExists(copyTable))
        return std::nullopt;
    Stored copy;
    {
        SQLite::Statement query(
            db, std::string("select rules, fingerprint from ") + copyTable + " where rowid = 1");
        if (!query.executeStep() || textOf(query.getColumn(0)) != copyRules())
            return std::nullopt;
        copy.fingerprint = std::string(viewOf(query.getColumn(1)));
    }
    // The large pieces are read straight into the buffers the list takes over.
    PatientIndex::Packed packed;
    std::pair<char const*, std::string*> const parts[] = { { "ids", &packed.ids }, { "names", &packed.names },
        { "nameEnds", &packed.nameEnds }, { "forms", &packed.forms }, { "formEnds", &packed.formEnds } };
    for (auto const& [column, bytes] : parts) {
        sqlite3_blob* blob = nullptr;
        int code = sqlite3_blob_open(db.getHandle(), "main", copyTable, column, 1, 0, &blob);
        if (code != SQLITE_OK) {
            // The handle is null after a failed open, and closing null does nothing.
            sqlite3_blob_close(blob);
            throw SQLite::Exception(db.getHandle(), code);
        }
        bytes->resize(static_cast<size_t>(sqlite3_blob_bytes(blob)));
        code = sqlite3_blob_read(blob, bytes->data(), static_cast<int>(bytes->size()), 0);
        // Closed before the code is looked at, so that a failed read does not leave the handle
        // open when it throws.
        sqlite3_blob_close(blob);
        if (code != SQLITE_OK)
            throw SQLite::Exception(db.getHandle(), code);
    }
    // A copy whose pieces were changed without its fingerprint is not taken.
    if (!copy.list.assignPacked(std::move(packed)) || of(copy.list).bytes() != copy.fingerprint)
        return std::nullopt;
    return copy;
}

void PatientListCopy::write(SQLite::Database& db, PatientIndex const& index)
{
    // If a step below throws, leaving without commit rolls back and the former copy stays.
    SQLite::Transaction transaction(db);
    db.exec(std::string("CREATE TABLE IF NOT EXISTS ") + copyTable
        + "(rules TEXT, fingerprint BLOB, ids BLOB, names BLOB, nameEnds BLOB, forms BLOB, formEnds BLOB)");
    // The fixed rowid 1 makes each write replace the last one, and is the row that usable and read
    // ask for.
    SQLite::Statement insert(db,
        std::string("insert or replace into ") + copyTable
            + " (rowid, rules, fingerprint, ids, names, nameEnds, forms, formEnds) values (1, ?, ?, ?, ?, ?, "
              "?, ?)");
    auto fingerprint = of(index).bytes();
    auto packed = index.packed();
    insert.bind(1, copyRules());
    insert.bindNoCopy(2, fingerprint.data(), static_cast<int>(fingerprint.size()));
    int column = 3;
    // Must follow the column order of the insert: ids is parameter 3, formEnds parameter 7.
    for (auto bytes : { packed.ids, packed.names, packed.nameEnds, packed.forms, packed.formEnds })
        insert.bindNoCopy(column++, bytes.data(), static_cast<int>(bytes.size()));
    insert.exec();
    transaction.commit();
}
