#pragma once
// Loads the small JSON replies under data/models and lets a data table carry field probes.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QVariant>
#include <functional>

using FieldProbe = std::function<QVariant()>;
Q_DECLARE_METATYPE(FieldProbe)

inline QJsonObject loadModelFixture(const QString &name)
{
    QFile f(QStringLiteral(CW_TEST_DATA_DIR "/models/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError)
        qFatal("bad fixture %s: %s", qPrintable(name), qPrintable(err.errorString()));
    return doc.object();
}

template <class T> QVariant fieldValue(const T &x)
{
    return QVariant::fromValue(x);
}

// Runs one row of a probe table: the probe's value must equal the expected one, type included.
inline void compareProbe()
{
    QFETCH(FieldProbe, actual);
    QFETCH(QVariant, expected);
    const QVariant got = actual();
    QCOMPARE(got.metaType(), expected.metaType());
    QCOMPARE(got, expected);
}

inline void addProbeColumns()
{
    QTest::addColumn<FieldProbe>("actual");
    QTest::addColumn<QVariant>("expected");
}
