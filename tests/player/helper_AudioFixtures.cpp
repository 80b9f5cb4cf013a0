/*
 * Makes the audio files the player tests run on. A Spec with a Signal, a function giving the
 * sample for a frame, channel and bit depth, goes to writeAudio(), which encodes it through
 * FFmpeg; the FLAC comment helpers and writeSlices() build on that. DSF files are assembled byte
 * by byte instead, from a sigma-delta bit stream and an ID3 tag. The album and slice writers cut
 * several files from one continuous signal, so that played in order they join without a seam.
 * Failure comes back as false or an empty result, and files already written may remain.
 */
#include "helper_AudioFixtures.h"
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace fixtures {

// At 24 bits the low byte of the frame number fills the eight extra bits, so a reader that drops
// them is noticed. Frame 1 of channel 0 is -32767 * 256 + 1 = -8388351.
Signal counter()
{
    return [](qint64 n, int ch, int bits) -> qint32 {
        const qint32 v = counterValue(n, ch);
        return bits == 24 ? v * 256 + qint32(n & 0xff) : v;
    };
}

// Channel 0 climbs from -32768 to 32767 and starts again after 65536 frames; other channels run
// the opposite way. A sample thus tells its place within that span, and a swapped pair of channels
// shows. Frame 0 gives -32768 and 32767. n must not be negative, or the result would leave the
// 16-bit range.
qint16 counterValue(qint64 n, int ch)
{
    const int u = int(n % 65536);
    return qint16(ch == 0 ? u - 32768 : 32767 - u);
}

Signal sweep(qint64 frames, int rate)
{
    return [frames, rate](qint64 n, int ch, int bits) -> qint32 {
        const double t = double(n) / rate;
        const double T = double(frames) / rate;
        const double f0 = 100, f1 = 5000;
        // The phase is the integral of a frequency rising linearly from f0 to f1 over T, hence the
        // half in the squared term. Using f(t) * t directly would overshoot and end near 9900 Hz.
        const double phase = 2 * M_PI * (f0 * t + (f1 - f0) * t * t / (2 * T));
        const double full = bits == 24 ? 8388607.0 : 32767.0;
        // Half of full scale leaves headroom, and the offset of half a radian per channel keeps
        // the channels distinguishable.
        return qint32(std::lround(0.5 * full * std::sin(phase + ch * 0.5)));
    };
}

namespace {

// Lets a failing step store its message and return false in one expression; a caller that wants no
// message passes null.
struct Fail
{
    QString *error;
    bool operator()(const QString &m) const
    {
        if (error)
            *error = m;
        return false;
    }
};

} // namespace

bool writeAudio(const QString &path, const Spec &spec, QString *error)
{
    Fail fail{error};
    const QByteArray p = path.toUtf8();
    AVFormatContext *oc = nullptr;
    // With no container named, FFmpeg picks the muxer from the extension of the path.
    avformat_alloc_output_context2(&oc, nullptr,
                                   spec.container.isEmpty() ? nullptr : spec.container.toUtf8().constData(),
                                   p.constData());
    if (!oc)
        return fail(QStringLiteral("no muxer"));
    // Covers every early return below. The output has to be closed before the context that holds
    // it is freed.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext *)> ocGuard(oc, [](AVFormatContext *c) {
        if (c->pb)
            avio_closep(&c->pb);
        avformat_free_context(c);
    });
    const AVCodec *codec = avcodec_find_encoder_by_name(spec.codec.toUtf8().constData());
    if (!codec)
        return fail(QStringLiteral("no encoder ") + spec.codec);
    AVStream *st = avformat_new_stream(oc, nullptr);
    AVCodecContext *cc = avcodec_alloc_context3(codec);
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext *)> ccGuard(cc, [](AVCodecContext *c) {
        avcodec_free_context(&c);
    });
    cc->sample_rate = spec.sampleRate;
    av_channel_layout_default(&cc->ch_layout, spec.channels);
    // The first sample format the encoder offers at the wanted width.
    AVSampleFormat want = AV_SAMPLE_FMT_NONE;
    // 24-bit samples travel in 32-bit integers, so a four-byte format qualifies only if it is not
    // float. An encoder offering s16 and then s32 gives s16 for 16 bits and s32 for 24; any other
    // width finds nothing and fails.
    for (const AVSampleFormat *f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f) {
        const int b = av_get_bytes_per_sample(*f);
        if ((spec.bits == 16 && b == 2)
            || (spec.bits == 24 && b == 4 && !(*f == AV_SAMPLE_FMT_FLT || *f == AV_SAMPLE_FMT_FLTP))) {
            want = *f;
            break;
        }
    }
    if (want == AV_SAMPLE_FMT_NONE)
        return fail(QStringLiteral("no sample format"));
    cc->sample_fmt = want;
    // Tells the encoder that only 24 of the 32 bits carry signal.
    if (spec.bits == 24)
        cc->bits_per_raw_sample = 24;
    if (spec.codec.contains(QLatin1String("mp3")))
        cc->bit_rate = 192000;
    // Must be set before the encoder is opened, because that is when it decides whether its
    // headers go into extradata or into the packets.
    if (oc->oformat->flags & AVFMT_GLOBALHEADER)
        cc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // One tick per frame, so a frame's timestamp is simply its position in the signal.
    cc->time_base = AVRational{1, spec.sampleRate};
    if (avcodec_open2(cc, codec, nullptr) < 0)
        return fail(QStringLiteral("encoder open"));
    // Only after opening does the encoder context hold the final parameters and extradata that the
    // muxer needs.
    avcodec_parameters_from_context(st->codecpar, cc);
    st->time_base = cc->time_base;

    AVStream *pic = nullptr;
    if (!spec.cover.isEmpty()) {
        pic = avformat_new_stream(oc, nullptr);
        pic->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        pic->codecpar->codec_id = AV_CODEC_ID_PNG;
        pic->codecpar->width = 16;
        pic->codecpar->height = 16;
        // Marks the stream as a still cover and not as video; its single packet is written right
        // after the header.
        pic->disposition = AV_DISPOSITION_ATTACHED_PIC;
        pic->time_base = AVRational{1, 90000};
    }
    for (const auto &t : spec.tags)
        av_dict_set(&oc->metadata, t.first.toUtf8().constData(), t.second.toUtf8().constData(), 0);
    if (!(oc->oformat->flags & AVFMT_NOFILE) && avio_open(&oc->pb, p.constData(), AVIO_FLAG_WRITE) < 0)
        return fail(QStringLiteral("cannot write ") + path);
    if (avformat_write_header(oc, nullptr) < 0)
        return fail(QStringLiteral("write header"));
    if (pic) {
        AVPacket *pkt = av_packet_alloc();
        av_new_packet(pkt, int(spec.cover.size()));
        memcpy(pkt->data, spec.cover.constData(), size_t(spec.cover.size()));
        pkt->stream_index = pic->index;
        pkt->flags |= AV_PKT_FLAG_KEY;
        av_interleaved_write_frame(oc, pkt);
        av_packet_free(&pkt);
    }

    AVFrame *frame = av_frame_alloc();
    AVPacket *pkt = av_packet_alloc();
    // A frame size of 0 means the encoder takes blocks of any length.
    const int chunk = cc->frame_size > 0 ? cc->frame_size : 4096;
    const bool planar = av_sample_fmt_is_planar(cc->sample_fmt);
    bool ok = true;
    // Sends one frame and writes out whatever packets are ready. The encoder may hold frames back,
    // so getting no packet is no error; a null frame makes it give up the rest.
    auto drain = [&](AVFrame *f) {
        if (avcodec_send_frame(cc, f) < 0)
            return false;
        while (avcodec_receive_packet(cc, pkt) == 0) {
            // Writing the header may have changed the stream's time base, so timestamps are
            // converted from the encoder's.
            av_packet_rescale_ts(pkt, cc->time_base, st->time_base);
            pkt->stream_index = st->index;
            if (av_interleaved_write_frame(oc, pkt) < 0)
                return false;
        }
        return true;
    };
    for (qint64 pos = 0; pos < spec.frames && ok; pos += chunk) {
        // The last block may be short: 10000 frames in blocks of 4096 give 4096, 4096 and 1808.
        const int n = int(std::min<qint64>(chunk, spec.frames - pos));
        frame->nb_samples = n;
        frame->format = cc->sample_fmt;
        frame->sample_rate = cc->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &cc->ch_layout);
        // Each round needs a new buffer, since the encoder may still hold a reference to the
        // previous one. The unref at the end of the loop also resets the fields set above, which
        // is why they are filled in every time.
        if (av_frame_get_buffer(frame, 0) < 0) {
            ok = false;
            break;
        }
        const int bps = av_get_bytes_per_sample(cc->sample_fmt);
        for (int i = 0; i < n; ++i) {
            for (int ch = 0; ch < spec.channels; ++ch) {
                const qint32 v = spec.signal(pos + i, ch, spec.bits);
                // Planar formats keep one array per channel, the others interleave. For stereo in
                // four-byte samples, frame 3 of channel 1 is at byte 12 of its own plane, or at
                // byte (3 * 2 + 1) * 4 = 28 of the shared one.
                uint8_t *dst = planar ? frame->data[ch] + i * bps : frame->data[0] + (i * spec.channels + ch) * bps;
                if (bps == 2) {
                    const qint16 s = qint16(v);
                    memcpy(dst, &s, 2);
                } else {
                    const qint32 s = v * 256; // 24 bits in the top of 32
                    memcpy(dst, &s, 4);
                }
            }
        }
        frame->pts = pos;
        ok = drain(frame);
        av_frame_unref(frame);
    }
    // Flushing makes sense only if all went well, but the trailer is written either way, as the
    // header already has been.
    ok = ok && drain(nullptr);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    if (av_write_trailer(oc) < 0)
        ok = false;
    return ok || fail(QStringLiteral("encode"));
}

// Replaces all comment blocks of a FLAC stream with a single new one and copies the audio frames
// unchanged. Data without the FLAC marker, metadata that ends early or comments too large for one
// block give an empty result.
QByteArray withVorbisComments(const QByteArray &flac, const QList<QByteArray> &comments)
{
    if (!flac.startsWith("fLaC"))
        return {};
    // Lengths inside a comment block are little-endian, unlike the big-endian lengths in the block
    // headers below.
    const auto le32 = [](QByteArray &b, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xff));
    };
    QByteArray block;
    le32(block, 0); // no vendor text
    le32(block, quint32(comments.size()));
    for (const QByteArray &c : comments) {
        le32(block, quint32(c.size()));
        block += c;
    }
    // The header has only 24 bits for the length, so 16777216 bytes is already one too many.
    if (block.size() >= (1 << 24))
        return {};
    // Metadata blocks: a byte of last-flag and type, 24 bits of length, the body.
    QList<QPair<int, QByteArray>> blocks;
    qsizetype at = 4;
    for (bool last = false; !last;) {
        if (at + 4 > flac.size())
            return {};
        const auto *h = reinterpret_cast<const uchar *>(flac.constData() + at);
        last = h[0] & 0x80;
        // Length bytes 00 00 22 mean a body of 34 bytes; a block starting at 4 then puts the next
        // header at 4 + 4 + 34 = 42.
        const qsizetype length = qsizetype(h[1]) << 16 | qsizetype(h[2]) << 8 | h[3];
        if ((h[0] & 0x7f) != 4)
            blocks.append({h[0] & 0x7f, flac.mid(at + 4, length)});
        at += 4 + length;
    }
    blocks.insert(1, {4, block}); // after the stream information
    QByteArray out("fLaC");
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const QByteArray &body = blocks.at(i).second;
        // The last-block flag is worked out anew, because dropping and inserting blocks can change
        // which one comes last.
        out.append(char(blocks.at(i).first | (i + 1 == blocks.size() ? 0x80 : 0)));
        out.append(char((body.size() >> 16) & 0xff))
            .append(char((body.size() >> 8) & 0xff))
            .append(char(body.size() & 0xff));
        out += body;
    }
    return out + flac.mid(at);
}

bool writeFlacWithComments(const QString &path, double seconds, const QList<QByteArray> &comments)
{
    constexpr int kRate = 44100;
    Spec spec;
    // The temporary name ends in .plain, from which no muxer could be guessed.
    spec.container = QStringLiteral("flac");
    spec.frames = qint64(seconds * kRate);
    spec.signal = sweep(spec.frames, kRate);
    const QString plain = path + QStringLiteral(".plain");
    QFile in(plain);
    if (!writeAudio(plain, spec) || !in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = withVorbisComments(in.readAll(), comments);
    in.remove();
    QFile out(path);
    return !bytes.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// Finds how many comments make a file take about the given time to open on this machine. It times
// a file with 20000 of them and assumes the cost grows with the square of the count: if that took
// 0.05 s and 5 s are wanted, the count is 20000 * sqrt(100) = 200000.
QList<QByteArray> slowOpeningComments(const QString &dir, double seconds)
{
    const auto distinct = [](int count) {
        QList<QByteArray> comments;
        comments.reserve(count);
        // The keys all differ, so none replaces another and each new one has to be compared with
        // those already stored.
        for (int i = 0; i < count; ++i)
            comments << "KEY" + QByteArray::number(i) + "=v";
        return comments;
    };
    constexpr int kTimed = 20000;
    const QString timed = dir + QStringLiteral("/timed.flac");
    if (!writeFlacWithComments(timed, 0.5, distinct(kTimed)))
        return {};
    QElapsedTimer clock;
    clock.start();
    AVFormatContext *fmt = nullptr;
    if (avformat_open_input(&fmt, QFile::encodeName(timed).constData(), nullptr, nullptr) < 0)
        return {};
    avformat_close_input(&fmt);
    // Counting at least 10 ms avoids a division by zero and a wild estimate on a fast machine.
    const double took = qMax<double>(clock.elapsed(), 10) / 1000;
    QFile::remove(timed);
    // The upper bound also keeps the block within its 24-bit length: 400000 entries of at most 15
    // bytes come to 6 million.
    return distinct(int(qBound(double(kTimed), kTimed * std::sqrt(seconds / took), 400000.0)));
}

QByteArray pngCover()
{
    // The size has to match the 16 by 16 that writeAudio() declares for the cover stream.
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(215, 171, 114));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

namespace {

void put32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}
void put64(QByteArray &b, quint64 v)
{
    for (int i = 0; i < 8; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}
// Seven bits to a byte with the top bit clear, high part first: 300 becomes 00 00 02 2C. Values of
// 2^28 and above lose their upper bits.
void putSyncsafe(QByteArray &b, quint32 v)
{
    b.append(char((v >> 21) & 0x7f));
    b.append(char((v >> 14) & 0x7f));
    b.append(char((v >> 7) & 0x7f));
    b.append(char(v & 0x7f));
}

} // namespace

// Builds an ID3 2.4 tag of text frames. Frame names should have four characters: longer ones are
// cut, shorter ones would shift the fields after them. An empty list still gives the ten-byte
// header.
QByteArray id3v2(const QList<QPair<QString, QString>> &tags)
{
    QByteArray frames;
    for (const auto &t : tags) {
        QByteArray body;
        body.append(char(3)); // UTF-8
        body.append(t.second.toUtf8());
        frames.append(t.first.toLatin1().left(4));
        // The size counts the encoding byte too, so "abc" is stored as 4, but not the frame's own
        // header.
        putSyncsafe(frames, quint32(body.size()));
        frames.append(2, '\0');
        frames.append(body);
    }
    QByteArray tag("ID3");
    tag.append(char(4));
    tag.append(char(0));
    tag.append(char(0));
    putSyncsafe(tag, quint32(frames.size()));
    tag.append(frames);
    return tag;
}

namespace {

// A 1-bit first-order sigma-delta of `signal` (-1..1 at `t` seconds, per channel), `samples` long,
// LSB first, one array per channel.
QList<QByteArray> sigmaDelta(quint64 samples, int dsdRate, int channels,
                             const std::function<double(double t, int ch)> &signal)
{
    QList<QByteArray> chData;
    for (int ch = 0; ch < channels; ++ch) {
        QByteArray d(qsizetype((samples + 7) / 8), '\0');
        double integ = 0;
        double y = 0;
        for (quint64 i = 0; i < samples; ++i) {
            const double x = signal(double(i) / dsdRate, ch);
            // The error against the previous output is carried forward, so the share of ones
            // follows the input. A steady 0.5 settles into three ones and one zero in every four
            // bits, which averages (3 - 1) / 4 = 0.5.
            integ += x - y;
            y = integ >= 0 ? 1.0 : -1.0;
            // The array starts as zeros, so only ones are set: sample 10 is bit 2 of byte 1.
            if (y > 0)
                d[qsizetype(i / 8)] = char(uchar(d[qsizetype(i / 8)]) | (1u << (i % 8)));
        }
        chData << d;
    }
    return chData;
}

// A DSF file of the given bytes per channel (the last block padded with zeros).
bool writeDsfBytes(const QString &path, const QList<QByteArray> &chData, quint64 samples, int dsdRate,
                   const QList<QPair<QString, QString>> &tags)
{
    const int channels = int(chData.size());
    const quint32 block = 4096;
    // Rounded up, so 5000 bytes per channel take two blocks. The first channel sets the count, so
    // all channels should be equally long and there must be at least one.
    const quint64 blocks = (quint64(chData.first().size()) + block - 1) / block;
    QByteArray data;
    for (quint64 b = 0; b < blocks; ++b) {
        // Channels alternate by whole blocks, not by byte: 4096 bytes of the first, then 4096 of
        // the second.
        for (int ch = 0; ch < channels; ++ch) {
            QByteArray part = chData[ch].mid(qsizetype(b * block), block);
            part.append(QByteArray(qsizetype(block) - part.size(), '\0'));
            data.append(part);
        }
    }
    const QByteArray tag = id3v2(tags);
    // The chunk's size includes its own 12-byte header of name and length.
    const quint64 dataChunk = 12 + quint64(data.size());
    const quint64 total = 28 + 52 + dataChunk + quint64(tag.size());
    QByteArray out("DSD ");
    put64(out, 28);
    put64(out, total);
    // Offset of the tag from the start of the file, just past the header, the format chunk and the
    // data.
    put64(out, tag.isEmpty() ? 0 : 28 + 52 + dataChunk);
    out.append("fmt ");
    put64(out, 52);
    put32(out, 1);                     // version
    put32(out, 0);                     // DSD raw
    put32(out, channels == 1 ? 1 : 2); // mono or stereo
    put32(out, quint32(channels));
    put32(out, quint32(dsdRate));
    put32(out, 1); // bits per sample: LSB first
    // The true count per channel, by which a reader can tell the signal from the zero padding in
    // the last block.
    put64(out, samples);
    put32(out, block);
    put32(out, 0);
    out.append("data");
    put64(out, dataChunk);
    out.append(data);
    out.append(tag);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(out) == out.size();
}

} // namespace

bool writeDsf(const QString &path, double seconds, const QList<QPair<QString, QString>> &tags, int dsdRate)
{
    const quint64 samples = quint64(seconds * dsdRate);
    // A 1 kHz sine per channel.
    const QList<QByteArray> chData = sigmaDelta(samples, dsdRate, 2, [](double t, int ch) {
        return 0.5 * std::sin(2 * M_PI * 1000.0 * t + ch);
    });
    return writeDsfBytes(path, chData, samples, dsdRate, tags);
}

// Writes the whole signal as one file and then again cut into parts, returning the whole's path
// first. partBytes counts bytes per channel, eight samples each.
QStringList writeDsfAlbum(const QString &dir, const QString &stem, const QList<qint64> &partBytes, int dsdRate,
                          int channels)
{
    qint64 bytes = 0;
    for (qint64 b : partBytes)
        bytes += b;
    const quint64 samples = quint64(bytes) * 8;
    // A chirp from 200 Hz to 4 kHz at half scale, one channel a quarter turn after the other.
    const double seconds = double(samples) / dsdRate;
    // Modulated once and cut afterwards. Modulating each part separately would restart the
    // integrator at every cut, and the joined parts would no longer match the whole bit for bit.
    const QList<QByteArray> whole = sigmaDelta(samples, dsdRate, channels, [seconds](double t, int ch) {
        const double f0 = 200, f1 = 4000;
        return 0.5 * std::sin(2 * M_PI * (f0 * t + (f1 - f0) * t * t / (2 * seconds)) + ch * M_PI / 2);
    });
    QStringList paths;
    const QString wholePath = QStringLiteral("%1/%2-whole.dsf").arg(dir, stem);
    if (!writeDsfBytes(wholePath, whole, samples, dsdRate, {{QStringLiteral("TIT2"), stem}}))
        return {};
    paths << wholePath;
    qint64 at = 0;
    for (int i = 0; i < partBytes.size(); ++i) {
        QList<QByteArray> part;
        // With parts of 5000 and 3000 bytes, the second takes bytes 5000 to 7999 of each channel.
        for (const QByteArray &ch : whole)
            part << ch.mid(at, partBytes[i]);
        const QString p = QStringLiteral("%1/%2-%3.dsf").arg(dir, stem).arg(i + 1);
        if (!writeDsfBytes(p, part, quint64(partBytes[i]) * 8, dsdRate,
                           {{QStringLiteral("TIT2"), stem + QString::number(i + 1)}}))
            return {};
        paths << p;
        at += partBytes[i];
    }
    return paths;
}

// Each slice continues the base signal where the one before ended; the frame count in base is not
// used. The names carry a four-digit index from 0, so they sort in playing order.
QStringList writeSlices(const QString &dir, const QString &stem, const Spec &base, const QList<qint64> &sliceFrames)
{
    QStringList paths;
    qint64 start = 0;
    for (int i = 0; i < sliceFrames.size(); ++i) {
        Spec s = base;
        const Signal whole = base.signal;
        s.frames = sliceFrames[i];
        // Shifts the slice's own frame numbers into the whole signal: after a slice of 1000
        // frames, frame 0 of the next asks for frame 1000.
        s.signal = [whole, start](qint64 n, int ch, int bits) { return whole(start + n, ch, bits); };
        const QString p = QStringLiteral("%1/%2%3.flac").arg(dir, stem).arg(i, 4, 10, QLatin1Char('0'));
        if (!writeAudio(p, s))
            return {};
        paths << p;
        start += sliceFrames[i];
    }
    return paths;
}

} // namespace fixtures
