#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// The per-user hierarchical key/value store that stands in for the registry.
//
// One SQLite file holds keys (paths like "SoftWare\Sorabi\User") and typed values. Key paths
// and value names compare without regard to case (Unicode case folding), value names of a key
// enumerate in the order they were first written, and every write is its own transaction, so
// the player and a second process (e.g. `sorabi --enqueue`) can use the store at once. A file
// that is not a database is moved aside and a fresh store is created. A file this process
// cannot write (a read-only folder) is read into memory instead.
enum class TRegRoot { HKEY_CURRENT_USER, HKEY_CLASSES_ROOT };

enum class TRegType { Integer = 1, Real = 2, Date = 3, String = 4 };

class TSettingsStore {
public:
    explicit TSettingsStore(QString path);
    ~TSettingsStore();
    TSettingsStore(const TSettingsStore&) = delete;
    TSettingsStore& operator=(const TSettingsStore&) = delete;

    // The default location: $XDG_CONFIG_HOME/Tonebay/Sorabi/settings.db.
    static QString defaultPath();

    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    // Where a damaged file was moved on opening, or empty.
    QString movedAsideTo() const { return m_movedAside; }
    // False when the file could not be written: what it held was read, and changes last
    // only until the store is closed.
    bool keepsChanges() const { return m_keepsChanges; }

    void WriteRegBool(TRegRoot root, const QString& key, const QString& name, bool value);
    void WriteRegInteger(TRegRoot root, const QString& key, const QString& name, qint32 value);
    void WriteRegFloat(TRegRoot root, const QString& key, const QString& name, double value);
    void WriteRegDate(TRegRoot root, const QString& key, const QString& name, double value);
    void WriteRegString(TRegRoot root, const QString& key, const QString& name,
                        const QString& value);

    // A read creates a missing key; a missing value reads as false, 0, 0.0 or "".
    bool ReadRegBool(TRegRoot root, const QString& key, const QString& name);
    qint32 ReadRegInteger(TRegRoot root, const QString& key, const QString& name);
    float ReadRegFloat(TRegRoot root, const QString& key, const QString& name);
    double ReadRegDate(TRegRoot root, const QString& key, const QString& name);
    QString ReadRegString(TRegRoot root, const QString& key, const QString& name);

    bool KeyExists(TRegRoot root, const QString& key);
    bool ValueExists(TRegRoot root, const QString& key, const QString& name);
    // Deletes the key with all its sub-keys and values.
    void DeleteKey(TRegRoot root, const QString& key);
    void DeleteValue(TRegRoot root, const QString& key, const QString& name);
    // Value names in the order they were first written.
    QStringList ValueNames(TRegRoot root, const QString& key);
    // Names of the direct sub-keys, in creation order.
    QStringList SubKeyNames(TRegRoot root, const QString& key);

private:
    void open();
    int openFile();
    void openMemoryCopy();
    void closeDb();
    qint64 ensureKey(const QString& fullPath);
    qint64 findKey(const QString& fullPath);
    void writeValue(TRegRoot root, const QString& key, const QString& name, TRegType type,
                    const QVariant& value);
    QVariant readValue(TRegRoot root, const QString& key, const QString& name);

    QString m_path;
    QString m_movedAside;
    sqlite3* m_db = nullptr;
    // Statements of the open database kept prepared, by their text: the start reads the
    // same few over a hundred times.
    QHash<const char*, sqlite3_stmt*> m_kept;
    bool m_keepsChanges = true;
};
