/*
 * Answers the home page request from the catalogue and paints cover images on demand. The home
 * handler picks the page named by ctx.homeVariant at the time of each request, so changing the
 * variant takes effect without registering anything again. The image handler passes the part of
 * the path after "img/" to coverPng(), which hashes it into colours, fills the pixels and wraps
 * them in PNG chunks, with crc32() supplying each chunk's checksum. No image file is read, so any
 * accepted name yields a picture.
 */
#include "HomeEndpoints.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

namespace {

// The CRC-32 that PNG uses, worked a byte at a time through a table built on the first call. The
// nine bytes "123456789" give 0xCBF43926, a handy check after any change here.
quint32 crc32(const QByteArray &data)
{
    static quint32 table[256];
    static bool ready = false;
    if (!ready) {
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    // Starting from all ones makes leading zero bytes count; from 0 they would leave the checksum
    // unchanged.
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data)
        c = table[(c ^ quint8(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Writes one PNG chunk: length, type, data, checksum. `type` must have four characters, as exactly
// four bytes are read from it.
void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    char len[4];
    qToBigEndian(quint32(data.size()), len);
    png.append(len, 4);
    // The checksum covers type and data, while the length above counts the data alone. An IEND
    // chunk therefore has length 0 but still a checksum over its four type bytes.
    const QByteArray body = QByteArray(type, 4) + data;
    png.append(body);
    char crc[4];
    qToBigEndian(crc32(body), crc);
    png.append(crc, 4);
}

} // namespace

QByteArray HomeEndpoints::coverPng(const QString &name, int side)
{
    const QByteArray h = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
    const int r0 = quint8(h[0]), g0 = quint8(h[1]), b0 = quint8(h[2]);
    const int r1 = quint8(h[3]), g1 = quint8(h[4]), b1 = quint8(h[5]);
    QByteArray raw;
    // Each row is one filter byte plus three bytes a pixel, so a side of 300 needs 901 * 300 =
    // 270300 bytes.
    raw.reserve((side * 3 + 1) * side);
    for (int y = 0; y < side; ++y) {
        raw.append(char(0)); // filter: none
        // The blend weight `t` grows from 0 at the top left to just under 255 at the bottom right:
        // for side 300 the last pixel has 598 * 255 / 600 = 254.
        for (int x = 0; x < side; ++x) {
            // A diagonal blend of two colours with a soft ring, so covers are told apart at a glance.
            const int t = (x + y) * 255 / (2 * side);
            const int dx = x - side / 2, dy = y - side / 2;
            // Compares squared distances, which avoids a square root. For side 300 the radius is
            // 100 and the band is 10000 ± 600, so the ring is about 6 pixels wide.
            const bool ring = qAbs(dx * dx + dy * dy - (side / 3) * (side / 3)) < side * 2;
            const int shade = ring ? 40 : 0;
            // Capped because the ring's 40 can push a channel past a byte: 240 + 40 would wrap to
            // 24 instead of staying bright.
            raw.append(char(qMin(255, (r0 * (255 - t) + r1 * t) / 255 + shade)));
            raw.append(char(qMin(255, (g0 * (255 - t) + g1 * t) / 255 + shade)));
            raw.append(char(qMin(255, (b0 * (255 - t) + b1 * t) / 255 + shade)));
        }
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The three bytes not set below stay 0: deflate compression, the standard filter method and no
    // interlacing.
    QByteArray ihdr(13, '\0');
    qToBigEndian(quint32(side), ihdr.data());
    qToBigEndian(quint32(side), ihdr.data() + 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 2; // truecolour
    appendChunk(png, "IHDR", ihdr);
    appendChunk(png, "IDAT", qCompress(raw, 6).mid(4)); // qCompress puts a length before the zlib stream
    appendChunk(png, "IEND", {});
    return png;
}

void HomeEndpoints::install(ServiceRouter &r, ServiceContext &ctx)
{
    r.addEndpoint("POST", "streaming/home/get", [&ctx](const ServiceRequest &) {
        const QJsonObject pages = ctx.catalogue.object(QStringLiteral("homePages"));
        const QJsonValue page = pages.value(ctx.homeVariant);
        // Covers both a variant that "homePages" lacks and one stored as an explicit null.
        if (page.isNull() || page.isUndefined()) {
            // A reply without "content", as the service sometimes sends.
            ServiceReply reply = ServiceReply::envelope(QJsonObject{});
            QJsonObject root = reply.json();
            root.remove(QStringLiteral("content"));
            return ServiceReply::raw(200, "application/json", QJsonDocument(root).toJson(QJsonDocument::Compact));
        }
        return ServiceReply::envelope(page);
    });
    r.addPrefix("GET", "img/", [](const ServiceRequest &q) {
        QString name = q.path.mid(4);
        if (name.isEmpty() || name.contains(QLatin1String("..")))
            return ServiceReply::error(404, QStringLiteral("404"), QStringLiteral("no such image"));
        return ServiceReply::raw(200, "image/png", coverPng(name));
    });
}
