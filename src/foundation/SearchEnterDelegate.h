#pragma once
// Told when Return or keypad Enter is released in a text field.
class SearchEnterDelegate
{
public:
    virtual ~SearchEnterDelegate() = default;
    virtual void enterPressed() = 0;
};
