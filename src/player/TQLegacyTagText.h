#pragma once
// Tag texts that a tag marks Latin-1 (ID3v2.2 and 2.3 frames of encoding 0, and ID3v1), which
// older Chinese taggers filled with GBK bytes. FFmpeg reads ID3v2 Latin-1 byte by byte into UTF-8
// and passes ID3v1 bytes as they are, so either way the text comes out garbled or is lost.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

class TQLegacyTagText
{
public:
    // The text of bytes marked Latin-1: GBK when they are not plain ASCII, are valid GBK and are
    // not plausible Latin-1 text ("Café Müller" and "Mañana" stay Latin-1).
    static QString decode(QByteArrayView bytes);
    // Whether Latin-1 reads the bytes as ordinary text: accented letters inside words, or a sign
    // alone; not the runs of letters and signs that GBK bytes make when read as Latin-1.
    static bool plausibleLatin1(QByteArrayView bytes);
    // Whether the bytes are GBK's single bytes and pairs, with at least one pair.
    static bool validGbk(QByteArrayView bytes);

    // Of the file open as `fd`: what FFmpeg makes of each Latin-1-marked text of its ID3v2.2/2.3
    // tag at the start (the bytes read as Latin-1, in UTF-8) and of its ID3v1 tag at the end (the
    // bytes as they are, trailing blanks cut), mapped to the text `decode` gives. Only texts that
    // are not plain ASCII are kept; empty when the file has neither tag.
    static QHash<QByteArray, QString> latin1MarkedTexts(int fd);
};
