#pragma once
#include <QByteArray>
#include <QString>

// What the player bar shows; the controller writes it and the bar's views draw it.
struct TQPlayerBarState
{
    QString songName;
    QString songArtist;
    QString currentTime = QStringLiteral("00:00");
    QString durationTime = QStringLiteral("00:00");
    QString typeLabel;
    // The cover: the picture at iconUrl (a streamed track), else the picture in coverBytes (a
    // local file), else the placeholder. coverGeneration changes with every new cover.
    QString iconUrl;
    QByteArray coverBytes;
    quint64 coverGeneration = 0;
    bool hiResVisible = false;
    bool favouriteSelected = false;
    bool favouriteEnabled = true;
    bool infoEnabled = true;
    double sliderValue = 0;
    qint64 sliderDuration = 0;
    QString playNormalImage = QStringLiteral("icn_player_play_normal");
    QString playHoverImage = QStringLiteral("icn_player_play_hover");
    QString modeNormalImage = QStringLiteral("icn_player_sequence_normal");
    QString modeHoverImage = QStringLiteral("icn_player_sequence_hover");
};
