// Arbitrary bytes as a local music file. The first byte picks the reader: the local road's (the
// engine's open, its reader to the end, a seek, another read), the decoder's opening of an
// explicit kind (the FLAC, MP3 or DSF its first bytes name) with its first packets into the
// converter's set-up, or the library scan's reading of the tags. One reader an input: each one
// probes the file against all of FFmpeg's formats, most of what an input costs. A file followed by a long run of zeros is
// fuzz_largefile's: each such input reads megabytes, and this target stays fast.
#include "LocalFile.h"
#include "platform/audio/AudioDecoder.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzfile::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // 0 the local road, 1 FLAC, 2 MP3, 3 DSF, 4 the scan; the rest is the file.
    const int reader = data[0] % 5;
    if (!fuzzfile::write(data + 1, size - 1))
        return 0;
    if (reader == 0) {
        fuzzfile::readAsTheLocalRoad();
        return 0;
    }
    if (reader == 4) {
        fuzzfile::readAsTheScan();
        return 0;
    }
    const auto kind = cwaudio::InputKind(reader);
    cwaudio::AudioDecoder decoder;
    if (decoder.open(QString::fromLocal8Bit(fuzzfile::g_path), fuzzfile::kOutputRate, false, nullptr, kind)) {
        QByteArray out;
        for (int i = 0; i < 8 && decoder.read(4, out) == cwaudio::AudioDecoder::Status::Data; ++i) {
        }
        fuzzfile::g_sink = fuzzfile::g_sink + size_t(out.size());
        decoder.seek(0.5);
        decoder.read(2, out);
    }
    return 0;
}
