#pragma once
#include "platform/audio/AudioQueue.h"
#include <QObject>

class QThread;
class QAudioSink;
class QIODevice;

namespace cwaudio {

// The output queue on the default device: a QAudioSink in pull mode on a thread of its
// own reads the enqueued buffers; when they run dry it is given silence.
class QtAudioQueue : public AudioQueue
{
public:
    explicit QtAudioQueue(const PcmFormat &format);
    ~QtAudioQueue() override;
    bool isValid() const override { return valid_; }

protected:
    void deviceStart() override;
    void devicePause() override;
    void deviceVolume(float v) override;

private:
    class PullDevice;
    friend class PullDevice;
    qint64 pull(char *data, qint64 maxlen) { return render(data, maxlen); }

    QThread *thread_ = nullptr;
    QObject *context_ = nullptr;   // lives on thread_, owns sink and device
    QAudioSink *sink_ = nullptr;
    PullDevice *device_ = nullptr;
    bool valid_ = false;
};

} // namespace cwaudio
