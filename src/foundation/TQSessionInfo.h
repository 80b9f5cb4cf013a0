#pragma once
// The time, this machine and the session, as the requests and pages ask for them.
#include <QString>

class TQSessionInfo
{
public:
    // Whole seconds since 1970 (UTC) as decimal text.
    static QString GetCurrentTime();
    // This machine's device id in platform UUID form; computed once per process.
    static QString getHardwareUUID();
    // True when the stored user has a non-empty coraWaveId.
    static bool isLoginedByUserId();
};
