/*
 * Converts file names between raw bytes and QString without loss, and tells regular files from
 * other things. Well-formed UTF-8 is decoded as usual; each other byte becomes one character from
 * U+EF80 to U+EFFF, which toNative() turns back into that byte. So toNative(fromNative(b)) gives b
 * again, even for names that are not UTF-8.
 */
#include "platform/TQFilePath.h"

#include <sys/stat.h>

namespace {

// Where the escaped bytes 0x80..0xff sit.
constexpr char16_t kEscapeBase = 0xEF00;

bool isEscape(char32_t c)
{
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xff;
}

// Length of the well-formed UTF-8 sequence at p (shortest form, no surrogates, up to U+10FFFF),
// 0 when there is none; its code point in *cp.
int utf8Sequence(const unsigned char *p, qsizetype left, char32_t *cp)
{
    const unsigned char b = p[0];
    int n;
    char32_t c;
    char32_t min;
    if (b < 0x80) {
        *cp = b;
        return 1;
    } else if ((b & 0xe0) == 0xc0) {
        n = 2, c = b & 0x1f, min = 0x80;
    } else if ((b & 0xf0) == 0xe0) {
        n = 3, c = b & 0x0f, min = 0x800;
    } else if ((b & 0xf8) == 0xf0) {
        n = 4, c = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to p[n - 1]. The caller guarantees at least one
    // byte.
    if (left < n)
        return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xc0) != 0x80)
            return 0;
        c = c << 6 | (p[i] & 0x3f);
    }
    // `min` rejects overlong forms: C0 AF would decode to 0x2F, below the two-byte minimum of
    // 0x80, so its bytes are escaped and come back unchanged.
    if (c < min || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
        return 0;
    *cp = c;
    return n;
}

} // namespace

QString TQFilePath::fromNative(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        char32_t c = 0;
        const int n = utf8Sequence(p + i, size - i, &c);
        // A name holding an escape character itself has its bytes escaped, so the way back is one.
        if (n == 0 || isEscape(c)) {
            // A lone E9 becomes U+EFE9. A real U+EF80, bytes EE BE 80, becomes three characters:
            // U+EFEE, U+EFBE, U+EF80.
            const int count = n == 0 ? 1 : n;
            for (int k = 0; k < count; ++k)
                out.append(QChar(char16_t(kEscapeBase + p[i + k])));
            i += count;
            continue;
        }
        if (c < 0x10000) {
            out.append(QChar(char16_t(c)));
        } else {
            out.append(QChar::highSurrogate(c));
            out.append(QChar::lowSurrogate(c));
        }
        i += n;
    }
    return out;
}

QByteArray TQFilePath::toNative(const QString &path)
{
    QByteArray out;
    out.reserve(path.size());
    qsizetype runStart = 0;
    // Converts the ordinary characters since the last escape in one go, which keeps surrogate
    // pairs together.
    const auto flush = [&](qsizetype end) {
        if (end > runStart)
            out.append(QStringView(path).mid(runStart, end - runStart).toUtf8());
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path.at(i).unicode();
        if (!isEscape(u))
            continue;
        flush(i);
        out.append(char(u - kEscapeBase));
        runStart = i + 1;
    }
    flush(path.size());
    return out;
}

bool TQFilePath::isRegularFile(const QByteArray &native, qint64 *size)
{
    // stat() follows links, so a link to a regular file counts, and it does not open the file, so
    // a FIFO cannot block it. On false, *size is left untouched.
    struct stat st;
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (size)
        *size = qint64(st.st_size);
    return true;
}
