#pragma once
#include "platform/audio/AudioQueue.h"

// One buffer of the output queue.
class QXAudioQueueBuffer
{
public:
    explicit QXAudioQueueBuffer(cwaudio::AudioQueueBuffer *buffer) : buffer_(buffer) {}
    cwaudio::AudioQueueBuffer *buffer() const { return buffer_; }

private:
    cwaudio::AudioQueueBuffer *buffer_;
};
