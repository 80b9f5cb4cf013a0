#pragma once
#include <QMutex>
#include <QSettings>
#include <QVariant>
#include <memory>

// The per-user preferences domain, kept in one settings file under the user's config folder
// ("<bundle id>.json", mode 0600). Values keep their types (numbers, booleans, texts, lists,
// maps). A file that cannot be read is kept beside it as "<name>.corrupt-<time>" and the
// domain starts empty. When the path names something that is no regular file (a folder, a
// FIFO), it is left alone: the domain starts empty and lives for the run only, and every
// synchronize reports that it could not write. Safe to use from any thread.
class NSUserDefaults
{
public:
    static NSUserDefaults *standardUserDefaults();

    QVariant objectForKey(const QString &key) const;           // invalid when absent
    void setObject(const QVariant &value, const QString &key); // an invalid value removes the key
    void removeObjectForKey(const QString &key);

    bool boolForKey(const QString &key) const;              // false when absent
    float floatForKey(const QString &key) const;            // 0 when absent
    qint64 integerForKey(const QString &key) const;         // 0 when absent
    QString stringForKey(const QString &key) const;         // null when absent or not text
    QVariantMap dictionaryForKey(const QString &key) const; // empty when absent or not a map

    // Writes pending changes to disk; returns false when the file could not be written.
    bool synchronize();

    // While one is alive, synchronize() on the standard domain only keeps the changes for
    // writing; when the last one ends they are written in one go. The launch holds one until its
    // window is shown, so that what it stores costs the first frame no writes to disk.
    class HeldWrites
    {
    public:
        HeldWrites();
        ~HeldWrites();
        HeldWrites(const HeldWrites &) = delete;
        HeldWrites &operator=(const HeldWrites &) = delete;
    };

    QString filePath() const;
    // Where the domain's file lives: the user's config folder.
    static QString defaultFilePath();

private:
    NSUserDefaults();
    bool writeLocked();
    mutable QMutex m_mutex;
    int m_holds = 0;
    bool m_heldWrite = false;
    QString m_path;
    std::unique_ptr<QSettings> m_settings; // null: the values live in m_memory only
    QVariantMap m_memory;
};
