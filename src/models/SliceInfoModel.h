#pragma once
// The slice index of one streamed track: where its FLAC slices are downloaded from, what they
// are called, the numbers that tie a slice to a time, and the local path and download URL of
// every slice. Shared by reference between the player, the engine and the slice downloader.
#include "foundation/ModelMapping.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>

class SliceInfoModel;
using SliceInfoModelPtr = std::shared_ptr<SliceInfoModel>;

class SliceInfoModel
{
public:
    QString baseUrl;      // the slice name is appended with no separator added
    qint32 frameSize = 0; // samples per frame
    qint64 musicId = 0;
    QStringList names; // slice names in play order
    // More slices than any track has (hours of audio in short slices): such an index is refused.
    static constexpr qsizetype kMaxSlices = 20000;
    qint32 sampleBit = 0;
    qint32 sampleRate = 0;
    qint32 samples = 0;     // total samples of the track
    qint32 segmentSize = 0; // frames per slice
    qint32 segments = 0;
    // The quality (stream) this index belongs to: the id the slice-index request was sent with.
    // Together with musicId it names the cache folder, so two qualities never share a file.
    qint64 indexId = 0;
    qint32 downloadIndex = 0; // next slice the downloader fetches; only the downloader touches it

    static const ModelMapping::FieldTable<SliceInfoModel> &fieldTable();

    // The reply's "content" by key (no renames); requestedIndexId is the id the request carried,
    // used when the reply does not name its index id itself.
    static SliceInfoModelPtr modelWithDict(const QJsonObject &content, qint64 requestedIndexId = 0);
    static SliceInfoModelPtr modelWithDict(const QVariantMap &content, qint64 requestedIndexId = 0);

    // Creates the track's cache folder and appends one local path ("%04ld.flac" by position) and
    // one download URL (baseUrl + name) per slice name. An invalid index gets no paths; the
    // result says whether the paths were made.
    bool createSliceFilePaths();

    QStringList &sliceFilePaths() { return m_sliceFilePaths; }
    const QStringList &sliceFilePaths() const { return m_sliceFilePaths; }
    QStringList &sliceDownloadList() { return m_sliceDownloadList; }
    const QStringList &sliceDownloadList() const { return m_sliceDownloadList; }
    qint32 getDownloadIndex() const { return downloadIndex; }
    void setDownloadIndex(qint32 index) { downloadIndex = index; }

    // An index the player can use: slice names, a sample rate, a slice length, a music id and an
    // index id. invalidReason() tells what is missing (empty for a valid index).
    bool isValid() const { return invalidReason().isEmpty(); }
    QString invalidReason() const;

    // "<cache root>/<musicId>/<indexId>"; empty for an index without both ids.
    QString trackFolder() const;
    // Whole track in seconds (double precision); 0 without a sample rate.
    double duration() const;
    // One slice in seconds (single precision); 0 without a sample rate or slice length.
    float sliceDuration() const;
    // Start of slice i in seconds.
    float sliceStartTime(qint64 i) const;

private:
    QStringList m_sliceFilePaths;
    QStringList m_sliceDownloadList;
};
