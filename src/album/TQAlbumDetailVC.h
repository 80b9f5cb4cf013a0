#pragma once
// The album page: an album's details and comments, pushed as an overlay page.
#include "foundation/TQMainBaseController.h"

class TQAlbumDetailVC : public TQMainBaseController
{
    Q_OBJECT
public:
    TQAlbumDetailVC();
    // Requests the album's details and comments.
    void setAlbumId(qint64 albumId);
    qint64 albumId() const { return m_albumId; }

private:
    qint64 m_albumId = 0;
};
