/*
 * Builds a header's row of tagged text buttons and fills its album card from the model, keeping no
 * state of its own between calls.
 */
#include "album/TQAlbumHeaderParts.h"

#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "platform/ImageLoader.h"

#include <QLabel>
#include <QPointer>
#include <QUrl>

QList<TQTapTextFeild *> TQAlbumTapButtons(QWidget *parent, const QStringList &titles, const QColor &normalBackground,
                                          const QColor &selectBackground, const QColor &normalText,
                                          const QColor &selectText, const std::function<void(int tag)> &tapped)
{
    QList<TQTapTextFeild *> buttons;
    for (int tag = 0; tag < titles.size(); ++tag) {
        auto *b = TQTapTextFeild::TapTextFeildNormalColor(normalBackground, selectBackground, normalText, selectText);
        b->setParent(parent);
        b->setTapFont(TQTool::FontSize(14));
        b->setStringValue(titles.at(tag));
        b->setTapTag(tag);
        // Each button holds its own copy of `tapped` and a weak pointer to the parent, so a press
        // that arrives once the parent is gone calls nothing.
        QPointer<QWidget> owner(parent);
        b->setTapDown([owner, tapped](TQTapTextFeild *tile) {
            if (owner)
                tapped(int(tile->tapTag()));
        });
        buttons.append(b);
    }
    return buttons;
}

void TQShowAlbumCard(const TQStreamingAlbumDetailModel &album, QLabel *cover, TQBaseTextField *name,
                     TQBaseTextField *artist)
{
    const QUrl url(album.largeIcon, QUrl::StrictMode);
    // An empty icon, or text that strict parsing rejects, becomes an empty QUrl; setImage still
    // runs with it.
    ImageLoader::shared()->setImage(cover, url.isValid() ? url : QUrl());
    name->setStringValue(album.name);
    artist->setStringValue(album.artist);
}
