#include "player/TQLegacyTagText.h"

#include <QStringDecoder>

#include <algorithm>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

bool isLatin1Letter(uchar c)
{
    return c >= 0xc0 && c != 0xd7 && c != 0xf7;
}

bool isAsciiLetter(uchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// What FFmpeg stores for Latin-1 bytes: each byte as its own character, in UTF-8.
QByteArray asFFmpegReadsLatin1(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes).toUtf8();
}

QByteArrayView upToNul(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.first(nul);
}

void keep(QHash<QByteArray, QString> &texts, const QByteArray &asStored, QByteArrayView bytes)
{
    if (!bytes.isEmpty() && !isAscii(bytes))
        texts.insert(asStored, TQLegacyTagText::decode(bytes));
}

// A tag's bytes from `at`, `length` of them; fewer at the end of what can be read.
using TagRead = std::function<QByteArray(qint64 at, qint64 length)>;

// The text frames of an ID3v2.2 or 2.3 tag body of `size` bytes (frames from `at`).
void readId3v2Frames(const TagRead &read, int major, qint64 at, qint64 size, QHash<QByteArray, QString> &texts)
{
    const int headerSize = major == 2 ? 6 : 10;
    // A text frame longer than this is no name or title.
    constexpr qint64 kMaxTextFrame = 64 * 1024;
    while (at + headerSize <= size) {
        const QByteArray h = read(at, headerSize);
        if (h.size() < headerSize || h.at(0) == '\0')
            return; // padding
        const auto u = [&h](int i) { return quint32(uchar(h.at(i))); };
        const qint64 length = major == 2 ? qint64(u(3) << 16 | u(4) << 8 | u(5))
                                         : qint64(u(4) << 24 | u(5) << 16 | u(6) << 8 | u(7));
        at += headerSize;
        if (length <= 0 || at + length > size)
            return;
        // Compressed or encrypted frames hold no text to read here.
        const bool plain = major == 2 || (u(9) & 0xc0) == 0;
        const bool grouped = major == 3 && (u(9) & 0x20);
        if (h.at(0) == 'T' && plain && length <= kMaxTextFrame) {
            QByteArray body = read(at, length);
            if (grouped)
                body.remove(0, 1);
            if (!body.isEmpty() && body.at(0) == '\0') {
                const QByteArrayView text = QByteArrayView(body).sliced(1);
                const bool userText = h.startsWith(major == 2 ? "TXX" : "TXXX");
                QByteArrayView first = upToNul(text);
                if (userText) {
                    keep(texts, asFFmpegReadsLatin1(first), first);
                    const QByteArrayView rest = text.sliced(std::min(first.size() + 1, text.size()));
                    first = upToNul(rest);
                }
                keep(texts, asFFmpegReadsLatin1(first), first);
            }
        }
        at += length;
    }
}

void readId3v2(int fd, QHash<QByteArray, QString> &texts)
{
    unsigned char h[10];
    if (::pread(fd, h, sizeof h, 0) != ssize_t(sizeof h) || h[0] != 'I' || h[1] != 'D' || h[2] != '3'
        || (h[3] != 2 && h[3] != 3) || ((h[6] | h[7] | h[8] | h[9]) & 0x80))
        return;
    const int major = h[3];
    const int flags = h[5];
    if (major == 2 && (flags & 0x40))
        return; // compressed as a whole: no scheme was ever settled for it
    const qint64 size = qint64(h[6]) << 21 | qint64(h[7]) << 14 | qint64(h[8]) << 7 | h[9];
    const TagRead fromFile = [fd](qint64 at, qint64 length) {
        QByteArray b(length, Qt::Uninitialized);
        const ssize_t n = ::pread(fd, b.data(), size_t(length), off_t(10 + at));
        b.truncate(n < 0 ? 0 : n);
        return b;
    };
    qint64 start = 0;
    if (major == 3 && (flags & 0x40)) {
        const QByteArray e = fromFile(0, 4);
        if (e.size() < 4)
            return;
        start = 4 + (qint64(uchar(e[0])) << 24 | qint64(uchar(e[1])) << 16 | qint64(uchar(e[2])) << 8 | uchar(e[3]));
    }
    if (!(flags & 0x80)) {
        readId3v2Frames(fromFile, major, start, size, texts);
        return;
    }
    // Unsynchronised: every 0xff 0x00 stands for 0xff, so the frames are read from the whole tag.
    constexpr qint64 kMaxUnsynchronisedTag = 16 * 1024 * 1024;
    if (size > kMaxUnsynchronisedTag)
        return;
    QByteArray tag = fromFile(0, size);
    QByteArray plain;
    plain.reserve(tag.size());
    for (qsizetype i = 0; i < tag.size(); ++i) {
        plain.append(tag.at(i));
        if (uchar(tag.at(i)) == 0xff && i + 1 < tag.size() && tag.at(i + 1) == '\0')
            ++i;
    }
    const TagRead fromMemory = [&plain](qint64 at, qint64 length) { return plain.mid(at, length); };
    readId3v2Frames(fromMemory, major, start, plain.size(), texts);
}

void readId3v1(int fd, QHash<QByteArray, QString> &texts)
{
    struct stat st;
    char t[128];
    if (::fstat(fd, &st) != 0 || st.st_size < off_t(sizeof t)
        || ::pread(fd, t, sizeof t, st.st_size - off_t(sizeof t)) != ssize_t(sizeof t) || t[0] != 'T' || t[1] != 'A'
        || t[2] != 'G')
        return;
    // Title, artist, album and comment, each cut at its first NUL and its trailing blanks.
    const int fields[][2] = {{3, 30}, {33, 30}, {63, 30}, {97, 30}};
    for (const auto &f : fields) {
        QByteArrayView text = upToNul(QByteArrayView(t + f[0], f[1]));
        while (!text.isEmpty() && text.back() == ' ')
            text.chop(1);
        // Text that is whole UTF-8 was written so by a newer tagger, and is read so as before.
        if (QString::fromUtf8(text).toUtf8() != text)
            keep(texts, text.toByteArray(), text);
    }
}

} // namespace

bool TQLegacyTagText::validGbk(QByteArrayView bytes)
{
    bool pair = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        if (c < 0x80)
            continue;
        if (c == 0x80 || c == 0xff || i + 1 >= bytes.size())
            return false;
        const uchar t = uchar(bytes[++i]);
        if (t < 0x40 || t == 0x7f || t == 0xff)
            return false;
        pair = true;
    }
    return pair;
}

bool TQLegacyTagText::plausibleLatin1(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar c = uchar(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < bytes.size() && uchar(bytes[end]) >= 0x80) {
            // C1 controls are no text.
            if (uchar(bytes[end]) < 0xa0)
                return false;
            ++end;
        }
        const qsizetype run = end - i;
        // A lone accented letter or sign reads as text ("Café", "Mañana", "½"). Two in a row only
        // as letters within a word ("Ações"); GBK makes runs of two per character.
        if (run == 2) {
            const bool letters = isLatin1Letter(uchar(bytes[i])) && isLatin1Letter(uchar(bytes[i + 1]));
            const bool inWord = (i > 0 && isAsciiLetter(uchar(bytes[i - 1])))
                                || (end < bytes.size() && isAsciiLetter(uchar(bytes[end])));
            if (!letters || !inWord)
                return false;
        } else if (run > 2) {
            return false;
        }
        i = end;
    }
    return true;
}

QString TQLegacyTagText::decode(QByteArrayView bytes)
{
    if (isAscii(bytes) || !validGbk(bytes) || plausibleLatin1(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder gbk("GB18030");
    if (!gbk.isValid())
        return QString::fromLatin1(bytes);
    const QString text = gbk.decode(bytes);
    return gbk.hasError() ? QString::fromLatin1(bytes) : text;
}

QHash<QByteArray, QString> TQLegacyTagText::latin1MarkedTexts(int fd)
{
    QHash<QByteArray, QString> texts;
    if (fd < 0)
        return texts;
    readId3v2(fd, texts);
    readId3v1(fd, texts);
    return texts;
}
