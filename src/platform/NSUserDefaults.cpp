/*
 * Keeps preferences as one JSON object behind a QSettings with its own format, or in a plain map
 * when the path cannot serve as a file. Values pass through storable() on the way in, and the
 * typed getters all read through objectForKey(). synchronize() writes at once unless a HeldWrites
 * is alive, in which case the last one to end does the writing. m_mutex guards the values and the
 * hold state; m_path is set only during construction and is read without it.
 */
#include "platform/NSUserDefaults.h"

#include "platform/PlatformLog.h"
#include "platform/TQFilePath.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

// Values that cannot go into the file (nulls of a parsed reply) are dropped, recursively.
QVariant storable(const QVariant &v)
{
    if (!v.isValid() || v.isNull() || v.typeId() == QMetaType::Nullptr)
        return {};
    if (v.typeId() == QMetaType::QVariantMap) {
        QVariantMap out;
        const QVariantMap in = v.toMap();
        for (auto it = in.begin(); it != in.end(); ++it) {
            QVariant s = storable(it.value());
            if (s.isValid())
                out.insert(it.key(), s);
        }
        // A map whose values were all dropped is still a valid value: {"a": null} is stored as {}
        // and does not remove its key.
        return out;
    }
    if (v.typeId() == QMetaType::QVariantList) {
        QVariantList out;
        for (const QVariant &item : v.toList()) {
            // Dropping an item moves the later ones up: [1, null, 2] becomes [1, 2].
            QVariant s = storable(item);
            if (s.isValid())
                out.append(s);
        }
        return out;
    }
    return v;
}

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// An unreadable file is copied aside before the next write replaces it, so the user record it
// may still hold can be recovered by hand.
void keepUnreadable(QIODevice &device, const QByteArray &data, const QString &reason)
{
    // Only a QFile has a name to put a copy beside; for another device the reason is logged and
    // nothing is kept.
    auto *file = qobject_cast<QFile *>(&device);
    const QString name = file ? file->fileName() : QString();
    if (name.isEmpty()) {
        qCWarning(cwPlatform) << "NSUserDefaults: preferences unreadable, starting empty:" << reason;
        return;
    }
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString aside = QStringLiteral("%1.corrupt-%2").arg(name, stamp);
    // A name already taken gets -1, -2 and so on, so earlier copies survive.
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = QStringLiteral("%1.corrupt-%2-%3").arg(name, stamp).arg(n);
    QFile out(aside);
    // NewOnly refuses to overwrite a file that appeared since the check, and the copy is as
    // private as the original. A short write counts as not kept.
    const bool kept = out.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly) && out.write(data) == data.size();
    out.close();
    if (kept)
        qCWarning(cwPlatform).noquote() << "NSUserDefaults: preferences file" << name
                                        << "unreadable (" + reason + "); kept as" << aside << "and starting empty";
    else
        qCWarning(cwPlatform).noquote() << "NSUserDefaults: preferences file" << name
                                        << "unreadable (" + reason + ") and could not be kept:" << out.errorString();
}

bool readJson(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray data = device.readAll();
    // An empty file is normal, since the constructor creates one on the first run; it must not be
    // treated as unreadable.
    if (data.trimmed().isEmpty())
        return true;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
    // Valid JSON is not enough: [1] parses, but has no keys to load.
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        // Start empty rather than refuse to write; the old bytes are kept beside the file.
        keepUnreadable(device, data,
                       err.error != QJsonParseError::NoError ? err.errorString() : QStringLiteral("not an object"));
        return true;
    }
    const QJsonObject obj = doc.object();
    for (auto it = obj.begin(); it != obj.end(); ++it)
        map.insert(it.key(), it.value().toVariant());
    return true;
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    QJsonObject obj;
    for (auto it = map.begin(); it != map.end(); ++it)
        obj.insert(it.key(), QJsonValue::fromVariant(it.value()));
    return device.write(QJsonDocument(obj).toJson(QJsonDocument::Indented)) >= 0;
}

// Each registerFormat() call takes one of the few custom format slots Qt has, so the result is
// kept and reused.
QSettings::Format jsonFormat()
{
    static const QSettings::Format format = QSettings::registerFormat("json", readJson, writeJson);
    return format;
}

} // namespace

NSUserDefaults *NSUserDefaults::standardUserDefaults()
{
    // Not deleted at exit, so no QSettings destructor writes what is still pending; call
    // synchronize() after changes that must last.
    static NSUserDefaults *defaults = new NSUserDefaults;
    return defaults;
}

QString NSUserDefaults::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/" CW_BUNDLE_IDENTIFIER ".json");
}

NSUserDefaults::NSUserDefaults()
{
    // The file holds the user record: readable by its owner only, from its first byte on (later
    // atomic rewrites keep the permissions of the file they replace).
    const QString path = defaultFilePath();
    m_path = path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Returning from here leaves m_settings null, which the other methods take as the sign to use
    // m_memory.
    if (file.exists() && !TQFilePath::isRegularFile(path)) {
        // A folder is not ours to change, and opening a FIFO would wait for a writer for good.
        qCWarning(cwPlatform) << "NSUserDefaults:" << path << "is no regular file; settings are kept for this run only";
        return;
    }
    // NewOnly means a file that another process creates after the check is not truncated.
    if (!file.exists())
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly);
    else if (!file.setPermissions(kOwnerOnly))
        qCWarning(cwPlatform) << "NSUserDefaults: cannot make" << path << "private:" << file.errorString();
    file.close();
    m_settings = std::make_unique<QSettings>(path, jsonFormat());
    m_settings->setFallbacksEnabled(false);
}

QVariant NSUserDefaults::objectForKey(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings ? m_settings->value(key) : m_memory.value(key);
}

void NSUserDefaults::setObject(const QVariant &value, const QString &key)
{
    // Filtering touches no shared state, so it is done before the lock. An invalid result takes
    // the removing branches below.
    const QVariant v = storable(value);
    QMutexLocker lock(&m_mutex);
    if (!m_settings) {
        if (v.isValid())
            m_memory.insert(key, v);
        else
            m_memory.remove(key);
    } else if (v.isValid()) {
        m_settings->setValue(key, v);
    } else {
        m_settings->remove(key);
    }
}

void NSUserDefaults::removeObjectForKey(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    if (m_settings)
        m_settings->remove(key);
    else
        m_memory.remove(key);
}

bool NSUserDefaults::boolForKey(const QString &key) const
{
    // Converts rather than checks the type: the texts "false" and "0" and the empty text give
    // false, other text gives true.
    return objectForKey(key).toBool();
}

float NSUserDefaults::floatForKey(const QString &key) const
{
    return objectForKey(key).toFloat();
}

qint64 NSUserDefaults::integerForKey(const QString &key) const
{
    // The text "12" reads as 12, and text that is no number as 0.
    return objectForKey(key).toLongLong();
}

QString NSUserDefaults::stringForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    // Unlike the number getters this does not convert: a stored 5 gives a null string, not "5".
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

QVariantMap NSUserDefaults::dictionaryForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

bool NSUserDefaults::synchronize()
{
    QMutexLocker lock(&m_mutex);
    // True here means the write was put off, not that it succeeded. Without a file there is
    // nothing to put off, so the call goes on and reports failure.
    if (m_holds > 0 && m_settings) {
        m_heldWrite = true;
        return true;
    }
    return writeLocked();
}

// The caller must hold m_mutex. It is not recursive, so nothing in here may call a public method
// that locks it.
bool NSUserDefaults::writeLocked()
{
    if (m_settings)
        m_settings->sync();
    if (!m_settings || m_settings->status() != QSettings::NoError) {
        qCWarning(cwPlatform) << "NSUserDefaults: could not write" << m_path;
        return false;
    }
    return true;
}

NSUserDefaults::HeldWrites::HeldWrites()
{
    NSUserDefaults *d = standardUserDefaults();
    QMutexLocker lock(&d->m_mutex);
    ++d->m_holds;
}

NSUserDefaults::HeldWrites::~HeldWrites()
{
    NSUserDefaults *d = standardUserDefaults();
    QMutexLocker lock(&d->m_mutex);
    // With two holds, ending the first takes m_holds from 2 to 1 and writes nothing; the second
    // reaches 0 and writes, but only if synchronize() was called meanwhile. A failure shows up in
    // the log alone, as there is no caller to tell.
    if (--d->m_holds == 0 && d->m_heldWrite) {
        d->m_heldWrite = false;
        d->writeLocked();
    }
}

QString NSUserDefaults::filePath() const
{
    return m_path;
}
