#include "helper_DeviceCases.h"
#include "helper_AudioFixtures.h"
#include "helper_StreamedLinks.h"

#include "LocalService.h"
#include "LocalServiceStack.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQUserManager.h"
#include "platform/NSUserDefaults.h"
#include "platform/TQAlertPresenter.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioQueue.h"
#include "player/TQPlayListInstance.h"

#include <QDir>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <QFileInfo>

using namespace fixtures;

namespace devicecases {

TQLocalMusicModelPtr local(const QString &path)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    m->url = QStringLiteral("file://") + path;
    m->title = QFileInfo(path).baseName();
    return m;
}

void appendFrame(QByteArray &out, qint16 l, qint16 r)
{
    const qint16 f[2] = {l, r};
    out.append(reinterpret_cast<const char *>(f), 4);
}

// A counter that never repeats: left counts, right says which run of 65536 frames it is in,
// so a comparison can follow any jump (a seek) without mistaking one run for another.
qint16 uniqueValue(qint64 n, int ch)
{
    return ch == 0 ? counterValue(n, 0) : qint16(1000 + 997 * (n >> 16));
}

namespace {
Signal unique()
{
    return [](qint64 n, int ch, int bits) -> qint32 {
        const qint32 v = uniqueValue(n, ch);
        return bits == 24 ? v * 256 : v;
    };
}
} // namespace

devicerec::Comparison compareHeard(const QByteArray &recorded, const Case &c)
{
    return devicerec::compare(recorded, c.reference, c.reference.size() / 4);
}

Case streamedCase(SliceServer &slices)
{
    const streamedlinks::Case s = streamedlinks::streamedCase(slices);
    Case c;
    c.entries = s.entries;
    c.reference = s.reference;
    c.joins = s.joins;
    c.starts = {0, s.trackChange};
    return c;
}

Case localCutCase(const QString &dir, int rate)
{
    constexpr qint64 kCut = 100003, kRest = 77777;
    Case c;
    const Signal whole = unique();
    Spec a;
    a.sampleRate = rate;
    a.frames = kCut;
    a.signal = whole;
    Spec b = a;
    b.frames = kRest;
    b.signal = [whole](qint64 n, int ch, int bits) { return whole(n + kCut, ch, bits); };
    const QString pa = dir + "/cut-a.flac", pb = dir + "/cut-b.flac";
    if (!writeAudio(pa, a) || !writeAudio(pb, b))
        return c;
    c.entries << local(pa) << local(pb);
    for (qint64 n = 0; n < kCut + kRest; ++n)
        appendFrame(c.reference, uniqueValue(n, 0), uniqueValue(n, 1));
    c.joins << kCut;
    c.starts = {0, kCut};
    return c;
}

Case localFileCase(const QString &dir, int rate)
{
    Case c;
    Spec s;
    s.sampleRate = rate;
    s.frames = qint64(rate) * 5;
    s.signal = unique();
    const QString p = dir + "/five.flac";
    if (!writeAudio(p, s))
        return c;
    c.entries << local(p);
    for (qint64 n = 0; n < s.frames; ++n)
        appendFrame(c.reference, uniqueValue(n, 0), uniqueValue(n, 1));
    c.starts = {0};
    return c;
}

bool startDevicePlayback(LocalService &service, SliceServer &slices, const QString &dir, int *rate)
{
    cwaudio::AudioQueue::setFactory({});
    cwaudio::AudioDevice::setNominalSampleRateOverride(0);
    // The device's first answer waits a second at most; a busy sound server answers later (or a
    // first connection fails and is tried again): the rate is asked for until the server has told it.
    const bool known =
        QTest::qWaitFor([rate] { return (*rate = int(cwaudio::AudioDevice::defaultNominalSampleRate())) > 0; }, 20000);
    return known && startStreamedService(service, slices, dir);
}

bool startStreamedService(LocalService &service, SliceServer &slices, const QString &dir)
{
    TQPlayListInstance::sharedInstance()->setPlaylistMode(TQPlayListModeSequence);
    if (!QDir().mkpath(TQAppConfig::streamCachePath()))
        return false;
    const QString fixtures = streamedlinks::shortSliceFixtures(dir);
    if (fixtures.isEmpty() || !LocalServiceStack::start(service, slices, 0, fixtures))
        return false;
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", "u-device"}, {"userName", "tester"}});
    TQUserManager::shared()->saveVolumn(1.0f);
    TQUserManager::shared()->saveMute(false);
    // An alert would wait for a click that never comes: answer it and let the test fail on it.
    TQAlertPresenter::setTestHook([](TQAlertPresenter *a) {
        qWarning().noquote() << "alert:" << a->messageText();
        a->buttons().first()->click();
    });
    return true;
}

} // namespace devicecases
