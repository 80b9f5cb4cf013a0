#pragma once
// The page of one of the user's own song lists.
#include "foundation/TQMainBaseController.h"
#include "net/models/TQSongMenuModel.h"

class TQMySongMenuVC : public TQMainBaseController
{
    Q_OBJECT
public:
    TQMySongMenuVC();
    // Fetches the list's tracks by its id.
    void setSongMenuModel(const TQSongMenuModelPtr &model);
    TQSongMenuModelPtr songMenuModel() const { return m_model; }

protected:
    void viewDidLoad() override;

private:
    TQSongMenuModelPtr m_model;
};
