/*
 * Derives a stable device id from the system's machine id, or falls back to a random one kept in
 * the user defaults. platformUUID() tries the files in order and passes what it reads to
 * uuidForMachineId(), whose empty answer means the next file is tried. The fallback is looked up
 * and stored under one mutex, so threads that reach it together get the same id.
 */
#include "platform/TQHardwareUUID.h"

#include "platform/NSUserDefaults.h"

#include <QFile>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QRegularExpression>
#include <QUuid>

namespace {
const char kStoredKey[] = "HardwareUUID";

QString formatUuid(QByteArray bytes)
{
    // SHA-256 gives 32 bytes and a UUID holds 16, so the first half is kept.
    bytes.truncate(16);
    // Mark it as a random-style (version 4, RFC 4122 variant) id.
    bytes[6] = char((bytes[6] & 0x0F) | 0x40);
    // The top two bits become 10: 0xFF turns into 0xBF, so the fourth group starts with 8, 9, A or
    // B.
    bytes[8] = char((bytes[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(bytes).toString(QUuid::WithoutBraces).toUpper();
}
} // namespace

QStringList TQHardwareUUID::defaultMachineIdFiles()
{
    return {QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")};
}

QString TQHardwareUUID::uuidForMachineId(const QByteArray &machineId)
{
    const QByteArray id = machineId.trimmed();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{32}$"));
    if (!hex.match(QString::fromLatin1(id)).hasMatch())
        return {};
    // Keyed with the machine id, over our own constant: stable per machine, distinct per application.
    const QByteArray mac = QMessageAuthenticationCode::hash(QByteArrayLiteral(CW_BUNDLE_IDENTIFIER ".device-id"),
                                                            QByteArray::fromHex(id), QCryptographicHash::Sha256);
    return formatUuid(mac);
}

bool TQHardwareUUID::isPlatformUUID(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return re.match(text).hasMatch();
}

QString TQHardwareUUID::thisMachine()
{
    // A file that changes later is not noticed until the next start of the program.
    static const QString uuid = platformUUID();
    return uuid;
}

QString TQHardwareUUID::platformUUID(const QStringList &files)
{
    for (const QString &path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString uuid = uuidForMachineId(f.read(64));
        if (!uuid.isEmpty())
            return uuid;
    }
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    NSUserDefaults *defaults = NSUserDefaults::standardUserDefaults();
    QString stored = defaults->stringForKey(QString::fromLatin1(kStoredKey));
    // An absent value or one in another form, lower case for instance, is replaced below.
    if (isPlatformUUID(stored))
        return stored;
    stored = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    defaults->setObject(stored, QString::fromLatin1(kStoredKey));
    defaults->synchronize();
    return stored;
}
