// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once

// Receiver of a play strip's play toggle and slider moves.
class PlayerDelegate
{
public:
    virtual ~PlayerDelegate() = default;
    virtual void pressed(bool selected) = 0;
    virtual void sliderMoved(float value) = 0;
};
