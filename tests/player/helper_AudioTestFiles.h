#pragma once
// The fixture set shared by the player tests, made once per test process.
#include "helper_AudioFixtures.h"
#include <QString>

namespace fixtures {

struct Files
{
    QString dir;
    QString flac16;   // 16/44.1, 3.5 s counter, tags, cover
    QString flac24;   // 24/96, 2 s counter, tags, no cover
    QString flacLong; // 299.9 s, 8 kHz mono
    QString mp3;      // 44.1 kHz, 2 s, ID3v2
    QString dsf;      // 2.8 MHz, 2 s, ID3v2
    QString wavPcm;   // ordinary PCM
    QString notAudio; // text
    QString png;      // an image, no audio stream
};

// Writes the set into a temporary folder on first use; QVERIFY-friendly: empty dir on failure.
const Files &files();

} // namespace fixtures
