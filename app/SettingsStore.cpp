/*
 * A registry-style store of keys and typed values, kept in one SQLite file. Keys live in reg_keys
 * under their path, its case-folded form and their parent's folded form. Values live in reg_values
 * under their key's id and folded name, so every lookup goes through fold. Opening checks and sets
 * up the file and sets aside a damaged one; otherwise it falls back to a copy in memory. Each
 * write runs in its own immediate transaction, and statements are prepared once per connection and
 * kept in m_kept until closeDb finalizes them.
 */
#include "app/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <sqlite3.h>

namespace {

// Used both as SQLite's busy timeout for each statement and as the total time openFile keeps
// retrying.
constexpr int kBusyTimeoutMs = 15000;

// A prepared statement, taken from those kept for its database and reset for the next use;
// one of its own, finalized after use, while the kept one is still running.
class Statement {
public:
    // The map key is the literal's address, not its text. A null db leaves m_stmt null, so ok() is
    // false and step() answers SQLITE_ERROR; a failed persistent prepare leaves the slot empty,
    // and a private statement is tried.
    Statement(sqlite3* db, QHash<const char*, sqlite3_stmt*>& kept, const char* sql) {
        if (!db)
            return;
        sqlite3_stmt*& slot = kept[sql];
        if (!slot)
            sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr);
        // A kept statement is busy between a step that returned a row and its reset, and resetting
        // it here would cut off its other user, so this use prepares its own.
        m_own = !slot || sqlite3_stmt_busy(slot);
        if (m_own)
            sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
        else
            m_stmt = slot;
    }
    // A kept statement goes back reset, with its bindings cleared, so the next user starts fresh;
    // a private one is finalized.
    ~Statement() {
        if (m_own) {
            sqlite3_finalize(m_stmt);
        } else {
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    Statement& bind(int i, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, because utf8 is freed when this returns.
        sqlite3_bind_text(m_stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, qint64 value) {
        sqlite3_bind_int64(m_stmt, i, value);
        return *this;
    }
    Statement& bind(int i, double value) {
        sqlite3_bind_double(m_stmt, i, value);
        return *this;
    }
    Statement& bindNull(int i) {
        sqlite3_bind_null(m_stmt, i);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    qint64 int64(int column) const { return sqlite3_column_int64(m_stmt, column); }
    double real(int column) const { return sqlite3_column_double(m_stmt, column); }
    QString text(int column) const {
        // A NULL column gives a null pointer and 0 bytes, which reads as an empty string.
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool m_own = true;
};

// A write transaction taken up front, so two processes wait for each other instead of
// failing when one upgrades a read to a write.
class WriteTransaction {
public:
    // BEGIN IMMEDIATE waits up to the busy timeout for the write lock; if it fails, ok() is false
    // and the destructor sends nothing.
    explicit WriteTransaction(sqlite3* db) : m_db(db) {
        m_ok = db && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteTransaction() {
        // Without commit(), any early return rolls back, undoing keys that ensureKey created.
        if (m_ok)
            sqlite3_exec(m_db, m_committed ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    bool ok() const { return m_ok; }
    void commit() { m_committed = true; }

private:
    sqlite3* m_db;
    bool m_ok = false;
    bool m_committed = false;
};

// Unicode case folding: "SoftWare" and "SOFTWARE" both become "software", so both name one key.
QString fold(const QString& text) {
    return text.toCaseFolded();
}

// Slashes become backslashes, and leading and trailing ones are trimmed. The classes root shares
// the same table under SOFTWARE\Classes, so "/Sorabi/" there gives "SOFTWARE\Classes\Sorabi", and
// under the current-user root it gives just "Sorabi".
QString fullKeyPath(TRegRoot root, const QString& key) {
    QString path = key;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    if (root == TRegRoot::HKEY_CLASSES_ROOT)
        path = QStringLiteral("SOFTWARE\\Classes\\") + path;
    return path;
}

// The unique folded column lets ensureKey's INSERT OR IGNORE skip existing keys, and the parent
// index serves SubKeyNames. UNIQUE(key_id, folded) is the conflict the value upsert relies on. The
// untyped data column holds integers, reals and text alike, and the cascade acts only on a
// connection with foreign_keys on.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS reg_keys(
    id INTEGER PRIMARY KEY,
    path TEXT NOT NULL,
    folded TEXT NOT NULL UNIQUE,
    parent_folded TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS reg_keys_parent ON reg_keys(parent_folded);
CREATE TABLE IF NOT EXISTS reg_values(
    id INTEGER PRIMARY KEY,
    key_id INTEGER NOT NULL REFERENCES reg_keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    type INTEGER NOT NULL,
    data,
    UNIQUE(key_id, folded));
)sql";

// Answers that mean this run cannot write the file (a read-only folder or file, a full or
// unreachable disk), as opposed to one that is damaged or briefly busy.
bool cannotWrite(int status) {
    // Masking keeps the primary code, so extended codes such as SQLITE_IOERR_WRITE count as
    // SQLITE_IOERR.
    switch (status & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

} // namespace

// Opening reports nothing directly; isOpen, keepsChanges and movedAsideTo tell what it ended with.
TSettingsStore::TSettingsStore(QString path) : m_path(std::move(path)) {
    open();
}

TSettingsStore::~TSettingsStore() {
    closeDb();
}

QString TSettingsStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tonebay/Sorabi/settings.db");
}

// Kept statements are finalized first, since sqlite3_close will not close a connection that still
// has them.
void TSettingsStore::closeDb() {
    for (sqlite3_stmt* statement : std::as_const(m_kept))
        sqlite3_finalize(statement);
    m_kept.clear();
    sqlite3_close(m_db);
    m_db = nullptr;
}

// SQLITE_OK, or the error that stopped the opening. Busy and locked answers come from another
// process setting up the same file and are waited out.
int TSettingsStore::openFile() {
    // Missing parent folders are made first, and SQLITE_OPEN_CREATE makes the file itself. On an
    // error return the handle is left for the caller's closeDb.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    int status = sqlite3_open_v2(m_path.toUtf8().constData(), &m_db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                 nullptr);
    if (status != SQLITE_OK)
        return status;
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    QElapsedTimer clock;
    clock.start();
    do {
        status = sqlite3_exec(m_db,
                              "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                              "PRAGMA foreign_keys=ON;",
                              nullptr, nullptr, nullptr);
        if (status == SQLITE_OK) {
            Statement check(m_db, m_kept, "PRAGMA quick_check");
            status = check.step();
            // quick_check's first row is "ok" for a sound file, and any other text becomes
            // SQLITE_CORRUPT; a step error passes through unchanged.
            if (status == SQLITE_ROW)
                status = check.text(0) == QLatin1String("ok") ? SQLITE_OK : SQLITE_CORRUPT;
        }
        if (status == SQLITE_OK)
            status = sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr);
        if ((status & 0xff) != SQLITE_BUSY && (status & 0xff) != SQLITE_LOCKED)
            return status;
        QThread::msleep(20);
    } while (clock.elapsed() < kBusyTimeoutMs);
    return status;
}

void TSettingsStore::open() {
    int status = openFile();
    if (status == SQLITE_OK) {
        // A read-only file opens for reading without complaint; find out before the first write.
        status = sqlite3_exec(m_db, "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr, nullptr);
        if (!cannotWrite(status))
            return;
    }
    closeDb();
    // Only a file that is not a database, or a damaged one, is set aside; the user keeps it.
    const int primary = status & 0xff;
    // The file gets ".corrupt-" and the local time as yyyyMMddHHmmss appended, and its -wal and
    // -shm files are removed so that the fresh file does not pick up the old log.
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
        const QString aside =
            m_path + QStringLiteral(".corrupt-") +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        // If the rename or the fresh open fails, the memory copy below takes over.
        if (QFile::rename(m_path, aside)) {
            m_movedAside = aside;
            QFile::remove(m_path + QStringLiteral("-wal"));
            QFile::remove(m_path + QStringLiteral("-shm"));
            if (openFile() == SQLITE_OK)
                return;
            closeDb();
        }
    }
    // Whatever else kept the file from us, the run still gets what it holds.
    openMemoryCopy();
}

// The run works on a copy in memory of what the file holds: settings read as stored, changes
// last until the program ends.
void TSettingsStore::openMemoryCopy() {
    // This is set before anything else, so keepsChanges is false even when the memory database
    // fails to open and isOpen is false.
    m_keepsChanges = false;
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        closeDb();
        return;
    }
    if (QFileInfo::exists(m_path)) {
        // Read-only first, so a log left by a crash is read too; immutable when even that
        // needs a file we may not create.
        const QByteArray file = QUrl::fromLocalFile(m_path).toEncoded();
        // Each mode opens the file read-only by URI, and the backup copies the whole database in
        // one step. A copy counts only if that step finished and the backup closed with SQLITE_OK.
        for (const char* mode : {"?mode=ro", "?immutable=1"}) {
            sqlite3* source = nullptr;
            bool copied = false;
            if (sqlite3_open_v2(QByteArray(file + mode).constData(), &source,
                                SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
                if (sqlite3_backup* backup = sqlite3_backup_init(m_db, "main", source, "main")) {
                    copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
                    copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
                }
            }
            // The source is closed after every attempt, a failed open included.
            sqlite3_close(source);
            if (copied)
                break;
        }
    }
    sqlite3_exec(m_db, "PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
    // This also runs on an empty database when the file is missing or neither mode copied it.
    if (sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // A copy of something that is not our store: start empty.
        closeDb();
        sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
        sqlite3_exec(m_db, "PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr);
    }
}

// Returns the key's id, or 0 when no key folds to the same path.
qint64 TSettingsStore::findKey(const QString& fullPath) {
    Statement find(m_db, m_kept, "SELECT id FROM reg_keys WHERE folded = ?1");
    find.bind(1, fold(fullPath));
    return find.step() == SQLITE_ROW ? find.int64(0) : 0;
}

// Creates the key and every missing parent; call inside a write transaction.
qint64 TSettingsStore::ensureKey(const QString& fullPath) {
    const QStringList parts = fullPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        const QString parent = path;
        path = path.isEmpty() ? part : path + QLatin1Char('\\') + part;
        Statement insert(m_db, m_kept,
                         "INSERT OR IGNORE INTO reg_keys(path, folded, parent_folded) "
                         "VALUES(?1, ?2, ?3)");
        insert.bind(1, path).bind(2, fold(path)).bind(3, fold(parent)).step();
    }
    return findKey(path);
}

void TSettingsStore::writeValue(TRegRoot root, const QString& key, const QString& name,
                                TRegType type, const QVariant& value) {
    WriteTransaction transaction(m_db);
    if (!transaction.ok())
        return;
    // A key that could not be made returns here, and the transaction rolls back.
    const qint64 keyId = ensureKey(fullKeyPath(root, key));
    if (keyId == 0)
        return;
    // On conflict only type and data change; the row keeps its id and first-written name, which
    // sets the order ValueNames lists.
    Statement upsert(m_db, m_kept,
                     "INSERT INTO reg_values(key_id, name, folded, type, data) "
                     "VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(key_id, folded) "
                     "DO UPDATE SET type = excluded.type, data = excluded.data");
    upsert.bind(1, keyId).bind(2, name).bind(3, fold(name)).bind(4, qint64(type));
    switch (type) {
    case TRegType::Integer:
        // Integers go through toInt, so a bool true is stored as 1.
        upsert.bind(5, qint64(value.toInt()));
        break;
    case TRegType::Real:
    case TRegType::Date:
        upsert.bind(5, value.toDouble());
        break;
    case TRegType::String:
        upsert.bind(5, value.toString());
        break;
    }
    // Only a finished step commits; anything else also rolls back keys made above.
    if (upsert.step() == SQLITE_DONE)
        transaction.commit();
}

QVariant TSettingsStore::readValue(TRegRoot root, const QString& key, const QString& name) {
    const QString path = fullKeyPath(root, key);
    qint64 keyId = findKey(path);
    // A missing key is created in its own transaction, and the value reads as an empty QVariant. A
    // missing value reads the same but writes nothing.
    if (keyId == 0) {
        // Reading opens the key with creation allowed, as the program always did.
        WriteTransaction transaction(m_db);
        if (transaction.ok() && ensureKey(path) != 0)
            transaction.commit();
        return {};
    }
    Statement select(m_db, m_kept,
                     "SELECT type, data FROM reg_values WHERE key_id = ?1 AND folded = ?2");
    select.bind(1, keyId).bind(2, fold(name));
    if (select.step() != SQLITE_ROW)
        return {};
    // An Integer is narrowed to qint32; a stored type outside the enum gives an empty QVariant.
    switch (TRegType(select.int64(0))) {
    case TRegType::Integer:
        return QVariant(qint32(select.int64(1)));
    case TRegType::Real:
    case TRegType::Date:
        return QVariant(select.real(1));
    case TRegType::String:
        return QVariant(select.text(1));
    }
    return {};
}

void TSettingsStore::WriteRegBool(TRegRoot root, const QString& key, const QString& name,
                                  bool value) {
    writeValue(root, key, name, TRegType::Integer, value ? 1 : 0);
}
void TSettingsStore::WriteRegInteger(TRegRoot root, const QString& key, const QString& name,
                                     qint32 value) {
    writeValue(root, key, name, TRegType::Integer, value);
}
void TSettingsStore::WriteRegFloat(TRegRoot root, const QString& key, const QString& name,
                                   double value) {
    writeValue(root, key, name, TRegType::Real, value);
}
void TSettingsStore::WriteRegDate(TRegRoot root, const QString& key, const QString& name,
                                  double value) {
    writeValue(root, key, name, TRegType::Date, value);
}
void TSettingsStore::WriteRegString(TRegRoot root, const QString& key, const QString& name,
                                    const QString& value) {
    writeValue(root, key, name, TRegType::String, value);
}

// Each typed reader checks the QVariant type, so a value stored under another type reads as the
// default. A string read with ReadRegInteger gives 0, while Real and Date share Double and can
// read each other.
bool TSettingsStore::ReadRegBool(TRegRoot root, const QString& key, const QString& name) {
    const QVariant value = readValue(root, key, name);
    return value.typeId() == QMetaType::Int && value.toInt() != 0;
}
qint32 TSettingsStore::ReadRegInteger(TRegRoot root, const QString& key, const QString& name) {
    const QVariant value = readValue(root, key, name);
    return value.typeId() == QMetaType::Int ? value.toInt() : 0;
}
float TSettingsStore::ReadRegFloat(TRegRoot root, const QString& key, const QString& name) {
    const QVariant value = readValue(root, key, name);
    return value.typeId() == QMetaType::Double ? float(value.toDouble()) : 0.0f;
}
double TSettingsStore::ReadRegDate(TRegRoot root, const QString& key, const QString& name) {
    const QVariant value = readValue(root, key, name);
    return value.typeId() == QMetaType::Double ? value.toDouble() : 0.0;
}
QString TSettingsStore::ReadRegString(TRegRoot root, const QString& key, const QString& name) {
    const QVariant value = readValue(root, key, name);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// Unlike a read, this only looks and never creates the key.
bool TSettingsStore::KeyExists(TRegRoot root, const QString& key) {
    return findKey(fullKeyPath(root, key)) != 0;
}

bool TSettingsStore::ValueExists(TRegRoot root, const QString& key, const QString& name) {
    const qint64 keyId = findKey(fullKeyPath(root, key));
    if (keyId == 0)
        return false;
    Statement select(m_db, m_kept, "SELECT 1 FROM reg_values WHERE key_id = ?1 AND folded = ?2");
    select.bind(1, keyId).bind(2, fold(name));
    return select.step() == SQLITE_ROW;
}

void TSettingsStore::DeleteKey(TRegRoot root, const QString& key) {
    const QString folded = fold(fullKeyPath(root, key));
    // An empty path, the current-user root itself, is refused here.
    if (folded.isEmpty())
        return;
    WriteTransaction transaction(m_db);
    if (!transaction.ok())
        return;
    // The key and every key below it; their values go with them (ON DELETE CASCADE).
    Statement remove(m_db, m_kept,
                     "DELETE FROM reg_keys WHERE folded = ?1 OR "
                     "substr(folded, 1, length(?1) + 1) = ?1 || '\\'");
    remove.bind(1, folded);
    if (remove.step() == SQLITE_DONE)
        transaction.commit();
}

void TSettingsStore::DeleteValue(TRegRoot root, const QString& key, const QString& name) {
    const qint64 keyId = findKey(fullKeyPath(root, key));
    if (keyId == 0)
        return;
    // The transaction is taken before the statement, and the delete runs only when the transaction
    // was granted.
    WriteTransaction transaction(m_db);
    Statement remove(m_db, m_kept, "DELETE FROM reg_values WHERE key_id = ?1 AND folded = ?2");
    remove.bind(1, keyId).bind(2, fold(name));
    if (transaction.ok() && remove.step() == SQLITE_DONE)
        transaction.commit();
}

// The key is matched by its folded path, so a missing key gives an empty list and is not created.
QStringList TSettingsStore::ValueNames(TRegRoot root, const QString& key) {
    QStringList names;
    Statement select(m_db, m_kept,
                     "SELECT v.name FROM reg_values v JOIN reg_keys k ON k.id = v.key_id "
                     "WHERE k.folded = ?1 ORDER BY v.id");
    select.bind(1, fold(fullKeyPath(root, key)));
    while (select.step() == SQLITE_ROW)
        names << select.text(0);
    return names;
}

QStringList TSettingsStore::SubKeyNames(TRegRoot root, const QString& key) {
    QStringList names;
    Statement select(m_db, m_kept,
                     "SELECT path FROM reg_keys WHERE parent_folded = ?1 ORDER BY id");
    select.bind(1, fold(fullKeyPath(root, key)));
    // Keeps the last path segment, in the spelling the key was first created with.
    while (select.step() == SQLITE_ROW)
        names << select.text(0).section(QLatin1Char('\\'), -1);
    return names;
}
