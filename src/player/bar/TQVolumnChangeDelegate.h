#pragma once

// Told every change of a volume slider (0..1).
class TQVolumnChangeDelegate
{
public:
    virtual ~TQVolumnChangeDelegate() = default;
    virtual void changeVolumn(double value) = 0;
};
