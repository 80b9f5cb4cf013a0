#pragma once
// A test that needs the sound device (the PulseAudio null sink scripts/test starts) skips
// without one when run by hand, but fails when CI is set: there a missing sink is a broken
// machine, and a skipped test would count as passed.
#include <QTest>

#define CW_SKIP_WITHOUT_DEVICE(reason)                                                            \
    do {                                                                                          \
        const QString cwWhy_ = (reason);                                                          \
        if (!cwWhy_.isEmpty()) {                                                                  \
            if (!qEnvironmentVariableIsEmpty("CI"))                                               \
                QFAIL(qPrintable(cwWhy_ + QStringLiteral(" (CI is set: the device is needed)"))); \
            QSKIP(qPrintable(cwWhy_));                                                            \
        }                                                                                         \
    } while (false)
