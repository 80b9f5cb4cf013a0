#pragma once
#include <QByteArray>
#include <QString>

// A module of the program's own: a shared library beside it, found by its run path, that hands
// out one object through an entry function.
class TQProgramModule
{
public:
    // Opens the module at `nameOrPath` and answers what its entry function `entry` returns; null,
    // with the reason in `why`, when it cannot be opened or has nothing to give ("<module> has no
    // <what>"). Opened from here, inside the program: a bare name is looked up in the program's
    // own run path, not in that of the Qt library that QLibrary would open it from. Every symbol
    // is bound now, so a module that does not fit the program fails here, not mid-use. A module
    // that answered is never closed: what it made lives as long as the program.
    template <typename T>
    static T *open(const QByteArray &nameOrPath, const char *entry, const QString &what, QString *why)
    {
        void *handle = nullptr;
        auto *function = reinterpret_cast<T *(*)()>(entryOf(nameOrPath, entry, &handle, why));
        if (T *answer = function ? function() : nullptr)
            return answer;
        if (handle)
            close(handle, nameOrPath, what, why);
        return nullptr;
    }

private:
    // The entry function, or null: with the module's handle when it opened.
    static void *entryOf(const QByteArray &nameOrPath, const char *entry, void **handle, QString *why);
    static void close(void *handle, const QByteArray &nameOrPath, const QString &what, QString *why);
};
