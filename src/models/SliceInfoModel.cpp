/*
 * Turns a slice-index reply into a model, checks it, and derives the cache paths, download URLs
 * and slice times. modelWithDict fills the fields through fieldTable and settles the index id,
 * which must happen before createSliceFilePaths because the folder is named after it.
 * createSliceFilePaths appends to the path list and the URL list in step, so one position means
 * the same slice in both.
 */
#include "models/SliceInfoModel.h"

#include "foundation/TQAppConfig.h"
#include "models/ModelsLog.h"

#include <QDir>
#include <QFileInfo>

using ModelMapping::FieldTable;

const FieldTable<SliceInfoModel> &SliceInfoModel::fieldTable()
{
    using M = SliceInfoModel;
    // sliceFilePaths, sliceDownloadList and downloadIndex never come from the reply.
    static const FieldTable<M> table = FieldTable<M>()
                                           .text("baseUrl", &M::baseUrl)
                                           .int32("frameSize", &M::frameSize)
                                           .int64("musicId", &M::musicId)
                                           .textList("names", &M::names)
                                           .int32("sampleBit", &M::sampleBit)
                                           .int32("sampleRate", &M::sampleRate)
                                           .int32("samples", &M::samples)
                                           .int32("segmentSize", &M::segmentSize)
                                           .int32("segments", &M::segments)
                                           .int64("indexId", &M::indexId);
    return table;
}

SliceInfoModelPtr SliceInfoModel::modelWithDict(const QVariantMap &content, qint64 requestedIndexId)
{
    auto model = ModelMapping::objectWithKeyValues<SliceInfoModel>(content);
    // Zero counts as missing. If the request id is 0 as well, the model stays without an index id
    // and invalidReason refuses it.
    if (model->indexId == 0)
        model->indexId = requestedIndexId;
    return model;
}

SliceInfoModelPtr SliceInfoModel::modelWithDict(const QJsonObject &content, qint64 requestedIndexId)
{
    return modelWithDict(ModelMapping::dictionaryFromJSON(content), requestedIndexId);
}

QString SliceInfoModel::invalidReason() const
{
    // The first failed check decides the text, so later problems stay unreported until the earlier
    // ones are gone.
    if (names.isEmpty())
        return QStringLiteral("slice index has no slice names");
    // Exactly kMaxSlices names still pass; 20001 are refused before any list is built from them.
    if (names.size() > kMaxSlices)
        return QStringLiteral("slice index names %1 slices, more than %2").arg(names.size()).arg(kMaxSlices);
    if (sampleRate <= 0)
        return QStringLiteral("slice index has sample rate %1").arg(sampleRate);
    if (segmentSize <= 0 || frameSize <= 0)
        return QStringLiteral("slice index has no slice length (segmentSize %1, frameSize %2)")
            .arg(segmentSize)
            .arg(frameSize);
    // Zero samples pass and simply give a duration of 0.
    if (samples < 0)
        return QStringLiteral("slice index has %1 samples").arg(samples);
    if (musicId == 0)
        return QStringLiteral("slice index has no music id");
    if (indexId == 0)
        return QStringLiteral("slice index has no index id");
    return {};
}

QString SliceInfoModel::trackFolder() const
{
    // Without this check a missing id would put a folder named "0" into the path, shared by
    // unrelated tracks.
    if (musicId == 0 || indexId == 0)
        return {};
    return TQAppConfig::streamCachePath() + QLatin1Char('/') + QString::number(musicId) + QLatin1Char('/')
           + QString::number(indexId);
}

bool SliceInfoModel::createSliceFilePaths()
{
    const QString reason = invalidReason();
    if (!reason.isEmpty()) {
        qCWarning(cwModels).noquote() << "SliceInfoModel:" << reason << "- no slice paths for music" << musicId
                                      << "index" << indexId;
        return false;
    }
    const QString folder = trackFolder();
    // mkpath also creates the missing parent folders, so the music id's folder needs no step of
    // its own.
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder); // a failure shows up when the downloader cannot write a slice
    // Both lists are extended, not cleared: a second call on the same model would add every slice
    // again.
    m_sliceFilePaths.reserve(m_sliceFilePaths.size() + names.size());
    m_sliceDownloadList.reserve(m_sliceDownloadList.size() + names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The number is the position in names, padded to at least four digits: 7 gives "0007.flac"
        // and 12345 gives "12345.flac".
        m_sliceFilePaths.append(folder + QStringLiteral("/%1.flac").arg(i, 4, 10, QLatin1Char('0')));
        m_sliceDownloadList.append(baseUrl + names.at(i));
    }
    return true;
}

double SliceInfoModel::duration() const
{
    if (sampleRate <= 0)
        return 0.0;
    // For example, 13230000 samples at 44100 per second give 300 seconds.
    return double(samples) / double(sampleRate);
}

float SliceInfoModel::sliceDuration() const
{
    // The rate check prevents a division by zero; a missing slice length also gives 0, which makes
    // sliceStartTime return 0 for every slice.
    if (sampleRate <= 0 || segmentSize <= 0 || frameSize <= 0)
        return 0.0f;
    // In floating point from the start: the 32-bit product of two large fields would overflow.
    return float(segmentSize) * float(frameSize) / float(sampleRate);
}

float SliceInfoModel::sliceStartTime(qint64 i) const
{
    // Slices count from 0. With 10 frames of 4096 samples at a rate of 40960, a slice lasts 1
    // second and slice 3 starts at 3 seconds.
    return float(i) * sliceDuration();
}
