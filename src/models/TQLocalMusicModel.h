#pragma once
// The one playable-track record: queue entry, local-library row, every "play" of the catalogue
// pages. Shared by reference; lists find and remove records by identity.
#include "foundation/NSBaseModel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class TQLocalMusicModel;
using TQLocalMusicModelPtr = std::shared_ptr<TQLocalMusicModel>;

class TQLocalMusicModel : public NSKeyValueModel<TQLocalMusicModel>
{
public:
    QString artist;
    QString album;
    QString title;
    QByteArray image;  // cover bytes; null when never set, empty when the file has none
    QString url;       // local file: "file://" + path; streamed track: empty
    QString parentUrl; // the music folder the file was found under ("file://" form)
    QString initials;
    qint64 musicId = 0;
    QString bitrate;    // bits per sample as text (local file)
    QString samplerate; // kHz with one decimal as text (local file)
    qint64 albumId = 0;
    QString track;
    QString icon; // cover URL of a streamed track
    qint64 indexId = 0;
    bool bFreeTrial = false;

    static const ModelMapping::FieldTable<TQLocalMusicModel> &fieldTable();

    static TQLocalMusicModelPtr localMusicModelWithDict(const QVariantMap &dict);
    static TQLocalMusicModelPtr localMusicModelWithDict(const QJsonObject &dict);
    static QList<TQLocalMusicModelPtr> localMusicModelsWithDict(const QVariantList &array);
    static QList<TQLocalMusicModelPtr> localMusicModelsWithDict(const QJsonArray &array);

    // A streamed track has a music id or an index id; anything else is a local file named by url.
    bool isStreamed() const { return musicId != 0 || indexId != 0; }
    // The file path of a local record (url without its "file://" prefix).
    QString localPath() const;

    // "cover" fills image (a null value gives empty bytes).
    void setValueForUndefinedKey(const QVariant &value, const QString &key) override;
};
