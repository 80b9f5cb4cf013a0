#include "player/TQFlacStreamLength.h"

#include "platform/TQDescriptor.h"

#include <QList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

quint8 crc8(const uchar *p, qsizetype n)
{
    quint8 crc = 0;
    for (qsizetype i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b)
            crc = quint8((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

quint16 crc16(const uchar *p, qsizetype n)
{
    quint16 crc = 0;
    for (qsizetype i = 0; i < n; ++i) {
        crc ^= quint16(p[i]) << 8;
        for (int b = 0; b < 8; ++b)
            crc = quint16((crc & 0x8000) ? (crc << 1) ^ 0x8005 : crc << 1);
    }
    return crc;
}

struct FrameHeader
{
    qint64 number = 0; // frame number (fixed blocks) or first sample (variable blocks)
    bool variable = false;
    int blockSize = 0;
};

// The frame header at p (n bytes available), checked by its CRC-8; false when there is none.
bool readHeader(const uchar *p, qsizetype n, FrameHeader *h)
{
    if (n < 6 || p[0] != 0xff || (p[1] & 0xfe) != 0xf8)
        return false;
    const int sizeCode = p[2] >> 4, rateCode = p[2] & 15, channels = p[3] >> 4, bits = (p[3] >> 1) & 7;
    if (sizeCode == 0 || rateCode == 15 || channels > 10 || bits == 3 || (p[3] & 1))
        return false;
    h->variable = p[1] & 1;
    // The frame or sample number, coded as UTF-8 is (up to 7 bytes, 36 bits).
    qsizetype at = 4;
    const uchar first = p[at++];
    int more = 0;
    qint64 v = 0;
    if (first < 0x80) {
        v = first;
    } else if (first >= 0xc0 && first < 0xfe) {
        more = first >= 0xfc ? 5 : first >= 0xf8 ? 4 : first >= 0xf0 ? 3 : first >= 0xe0 ? 2 : 1;
        v = first & (0x3f >> more);
    } else if (first == 0xfe) {
        more = 6;
    } else {
        return false;
    }
    if (at + more > n)
        return false;
    for (int i = 0; i < more; ++i) {
        if ((p[at] & 0xc0) != 0x80)
            return false;
        v = v << 6 | (p[at++] & 0x3f);
    }
    h->number = v;
    if (sizeCode == 1) {
        h->blockSize = 192;
    } else if (sizeCode <= 5) {
        h->blockSize = 576 << (sizeCode - 2);
    } else if (sizeCode == 6 || sizeCode == 7) {
        if (at + (sizeCode - 5) > n)
            return false;
        h->blockSize = (sizeCode == 6 ? p[at] : (p[at] << 8 | p[at + 1])) + 1;
        at += sizeCode - 5;
    } else {
        h->blockSize = 256 << (sizeCode - 8);
    }
    at += rateCode == 12 ? 1 : (rateCode == 13 || rateCode == 14) ? 2 : 0;
    return at < n && crc8(p, at) == p[at];
}

} // namespace

qint64 TQFlacStreamLength::totalSamplesInTail(const QByteArray &tail, const QByteArray &streamInfo)
{
    if (streamInfo.size() < 34)
        return -1;
    const auto *info = reinterpret_cast<const uchar *>(streamInfo.constData());
    const int fixedBlockSize = info[0] << 8 | info[1];
    // The last frame starts no farther back than a frame can be long: the largest frame the
    // header gives, else one stored verbatim. Looking farther would check a CRC over up to the
    // whole tail at each earlier frame, seconds of work where no frame ends the file.
    const int maxBlockSize = info[2] << 8 | info[3];
    const int channels = ((info[12] >> 1) & 7) + 1;
    const int bits = ((info[12] & 1) << 4 | info[13] >> 4) + 1;
    const qsizetype maxFrameBytes = info[7] << 16 | info[8] << 8 | info[9];
    const qsizetype longestFrame = maxFrameBytes > 0 ? maxFrameBytes
                                                     : qsizetype(maxBlockSize) * channels * bits / 8 + 1024;
    const auto *p = reinterpret_cast<const uchar *>(tail.constData());
    // Where the last frame may end: the file's end, before an ID3v1 tag, before zeros that pad it.
    QList<qsizetype> ends{tail.size()};
    if (tail.size() >= 128 && tail.sliced(tail.size() - 128).startsWith("TAG"))
        ends << tail.size() - 128;
    qsizetype unpadded = tail.size();
    while (unpadded > 0 && p[unpadded - 1] == 0)
        --unpadded;
    if (unpadded != tail.size())
        ends << unpadded;
    for (const qsizetype end : ends) {
        // From the end back, the first header whose frame runs whole to `end` is the last one.
        for (qsizetype at = end - 8; at >= qMax<qsizetype>(0, end - longestFrame); --at) {
            FrameHeader h;
            if (p[at] != 0xff || !readHeader(p + at, end - at, &h))
                continue;
            const quint16 stored = quint16(p[end - 2] << 8 | p[end - 1]);
            if (crc16(p + at, end - at - 2) != stored)
                continue;
            const qint64 first = h.variable ? h.number : h.number * fixedBlockSize;
            return first + h.blockSize;
        }
    }
    return -1;
}

qint64 TQFlacStreamLength::totalSamples(const QByteArray &nativePath, const QByteArray &streamInfo)
{
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st;
    QByteArray tail;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const qint64 length = qMin<qint64>(st.st_size, kTailBytes);
        tail.resize(length);
        const ssize_t n = ::pread(fd, tail.data(), size_t(length), off_t(st.st_size - length));
        if (n != ssize_t(length))
            tail.clear();
    }
    TQDescriptor::close(fd);
    return tail.isEmpty() ? -1 : totalSamplesInTail(tail, streamInfo);
}
