#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The device id of this machine in the platform UUID form ("XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX",
// upper case). It is derived from the system's machine id through a keyed hash, so the machine id
// itself never leaves the machine. Where no machine id can be read, a random id is made once and
// kept in the user defaults ("HardwareUUID").
class TQHardwareUUID
{
public:
    static QStringList defaultMachineIdFiles(); // /etc/machine-id, /var/lib/dbus/machine-id

    // Reads the first usable machine id of `files`; falls back to the stored random id.
    static QString platformUUID(const QStringList &files = defaultMachineIdFiles());
    // This machine's id from the default files, read once per process.
    static QString thisMachine();

    // Empty when `machineId` is not 32 hexadecimal digits.
    static QString uuidForMachineId(const QByteArray &machineId);

    static bool isPlatformUUID(const QString &text);
};
