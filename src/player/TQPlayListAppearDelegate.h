/*
 * Lets a caller have the play list shown without knowing the implementing class.
 */
#pragma once

class TQPlayListAppearDelegate
{
public:
    virtual ~TQPlayListAppearDelegate() = default;
    virtual void showPlayList() = 0;
};
