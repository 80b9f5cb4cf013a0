#pragma once
#include "platform/audio/AudioQueue.h"

// One buffer of the output queue.
class QXAudioQueueBuffer
{
public:
    explicit QXAudioQueueBuffer(cwaudio::AudioQueueBuffer *buffer) : m_buffer(buffer) {}
    cwaudio::AudioQueueBuffer *buffer() const { return m_buffer; }

private:
    cwaudio::AudioQueueBuffer *m_buffer;
};
