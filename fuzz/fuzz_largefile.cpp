// A local music file followed by a long run of zero bytes, as a large damaged file looks (a
// header and tags, then gigabytes of nothing): read as the local road plays it and as the scan
// reads its tags. The first byte gives the run, 2^n bytes for n the byte modulo 32 (1 byte to
// 2 GiB); the rest is the file before it. The run is a hole of a sparse file.
#include "LocalFile.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzfile::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || !fuzzfile::write(data + 1, size - 1, uint64_t(1) << (data[0] % 32)))
        return 0;
    fuzzfile::readAsTheLocalRoad();
    fuzzfile::readAsTheScan();
    return 0;
}
